// The system's own words for an error code.
#pragma once

#include <string>

#include <windows.h>

namespace vcl {

// The system's message for error (FormatMessageW from the system's table), without the trailing
// control characters, spaces and full stops it ends in; empty when the system has none.
[[nodiscard]] std::wstring SystemErrorText(DWORD error);

}  // namespace vcl
