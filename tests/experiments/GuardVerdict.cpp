#include "GuardVerdict.h"

#include <cstdint>

namespace experiments {

const char* ViolationName(vcl::TRtfViolation violation) {
  switch (violation) {
    case vcl::TRtfViolation::None:
      return "none";
    case vcl::TRtfViolation::ControlWordTooLong:
      return "control word too long";
    case vcl::TRtfViolation::ParameterTooLong:
      return "parameter too long";
    case vcl::TRtfViolation::GroupsTooDeep:
      return "groups too deep";
    case vcl::TRtfViolation::NameTooLong:
      return "name too long";
    case vcl::TRtfViolation::TableMalformed:
      return "table malformed";
    case vcl::TRtfViolation::TableNestingTooDeep:
      return "table nesting too deep";
    case vcl::TRtfViolation::BrokenHexEscape:
      return "broken \\' escape";
    case vcl::TRtfViolation::CellTextTooLong:
      return "cell text too long";
    default:
      return "another limit";
  }
}

TGuardReading GuardReading(std::string_view document) {
  vcl::TRtfGuard guard(vcl::WineRichEditLimits());
  TGuardReading reading;
  if (guard.Accept({reinterpret_cast<const uint8_t*>(document.data()), document.size()},
                   reading.Canonical))
    (void)guard.Finish(reading.Canonical);
  reading.Violation = guard.Violation();
  reading.Rewrites = guard.Rewrites();
  return reading;
}

vcl::TRtfViolation GuardVerdict(std::string_view document) {
  return GuardReading(document).Violation;
}

}  // namespace experiments
