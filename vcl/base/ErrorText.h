// How the platform words what it reports: pure functions of their inputs, no window involved.
// Portable: the build's tools on the host use them too.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vcl {

// Replaces each "%s" in format with the next argument, in order, and "%%" with "%".
[[nodiscard]] std::wstring Format(std::wstring_view format,
                                  std::initializer_list<std::wstring_view> args);

// The text of an error box: the message, with "." appended unless it is empty or already ends
// in a character at or below "." (a space, "!", ")" or "," as well as "." itself).
[[nodiscard]] std::wstring WithFinalPeriod(std::wstring_view message);

// The last path component of a Windows or Unix path.
[[nodiscard]] std::wstring_view FileNameOf(std::wstring_view path);

// The two-line text of the top-level error box for an exception that left the entry point:
// class, module and address (eight upper-case hex digits), then the message ending in ".".
[[nodiscard]] std::wstring TopLevelErrorText(std::wstring_view className,
                                             std::wstring_view moduleName, uint32_t address,
                                             std::wstring_view message);

// Drops every trailing control character (C0, DEL and C1), space and full stop, as from a system
// error text.
[[nodiscard]] std::wstring TrimSystemMessage(std::wstring_view text);

}  // namespace vcl
