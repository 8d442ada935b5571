// The system's own words for an error code, and raising an exception that carries them.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "ErrorText.h"
#include "Exceptions.h"

namespace vcl {

// The system's message for error (FormatMessageW from the system's table), without the trailing
// control characters, spaces and full stops it ends in; empty when the system has none.
[[nodiscard]] std::wstring SystemErrorText(DWORD error);

// For a system call that has just failed: raises E with format filled in with subject, if there
// is one, then the system's text for the call's error (GetLastError, read before anything else).
template <class E>
[[noreturn]] void RaiseLastError(std::wstring_view format, std::wstring_view subject) {
  const DWORD error = GetLastError();
  Raise<E>(Format(format, {subject, SystemErrorText(error)}));
}
template <class E>
[[noreturn]] void RaiseLastError(std::wstring_view format) {
  const DWORD error = GetLastError();
  Raise<E>(Format(format, {SystemErrorText(error)}));
}

}  // namespace vcl
