// The RTF guard's verdict on a whole document, by name: for the experiments' reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "RtfGuard.h"

namespace experiments {

[[nodiscard]] const char* ViolationName(vcl::TRtfViolation violation);
// What the guard makes of a whole document under Wine's limits: the form that the engine is
// given, what it rewrote, and the limit broken (the form is then empty).
struct TGuardReading {
  std::string Canonical;
  uint32_t Rewrites = 0;
  vcl::TRtfViolation Violation = vcl::TRtfViolation::None;
};
[[nodiscard]] TGuardReading GuardReading(std::string_view document);
// The first limit of Wine's rich-edit engine that the document breaks, or None.
[[nodiscard]] vcl::TRtfViolation GuardVerdict(std::string_view document);

}  // namespace experiments
