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
    default:
      return "another limit";
  }
}

vcl::TRtfViolation GuardVerdict(std::string_view document) {
  vcl::TRtfGuard guard(vcl::WineRichEditLimits());
  (void)guard.Accept({reinterpret_cast<const uint8_t*>(document.data()), document.size()});
  return guard.Violation();
}

}  // namespace experiments
