// The RTF guard's verdict on a whole document, by name: for the experiments' reports.
#pragma once

#include <string_view>

#include "RtfGuard.h"

namespace experiments {

[[nodiscard]] const char* ViolationName(vcl::TRtfViolation violation);
// The first limit of Wine's rich-edit engine that the document breaks, or None.
[[nodiscard]] vcl::TRtfViolation GuardVerdict(std::string_view document);

}  // namespace experiments
