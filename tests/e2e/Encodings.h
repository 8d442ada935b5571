// Text to document bytes and back, for building fixtures and for printing what was found.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// A document as the tests write and read it: its bytes, in a string.
using ByteString = std::string;

inline const ByteString kUtf8Mark = "\xEF\xBB\xBF";
inline const ByteString kUtf16LeMark = "\xFF\xFE";
inline const ByteString kUtf16BeMark = "\xFE\xFF";

[[nodiscard]] ByteString Utf8(std::wstring_view text);  // also how failures print wide text
[[nodiscard]] ByteString Utf16Le(std::wstring_view text);
[[nodiscard]] ByteString Utf16Be(std::wstring_view text);
[[nodiscard]] std::wstring FromUtf8(std::string_view bytes);
// The bytes decoded in this system's ANSI code page, as the program is meant to decode them.
[[nodiscard]] std::wstring FromAnsi(const ByteString& bytes);

// Every line break (CR LF, CR or LF) as one LF: the editor's own representation is its choice.
[[nodiscard]] std::wstring WithLfBreaks(std::wstring_view text);

}  // namespace e2e
