// The words the program is expected to use when the document cannot be opened, computed here
// from the same system sources: the full path, the open's error code and the system's text.
#pragma once

#include <string>

#include <windows.h>

namespace e2e {

// FormatMessageW's text for the code, without trailing control characters, spaces and full stops.
[[nodiscard]] std::wstring SystemErrorText(DWORD code);

// The error that opening the path for reading, shared with readers only, gives right now; 0 if
// that open succeeds.
[[nodiscard]] DWORD OpenErrorOf(const std::wstring& path);

// The box text for a document at fullPath that failed to open with the error code.
[[nodiscard]] std::wstring OpenFailureText(const std::wstring& fullPath, DWORD code);

// The box text when the document's content is accepted in neither pass.
inline constexpr wchar_t kReadFailureText[] = L"ストリームからの読み込みに失敗しました.";

}  // namespace e2e
