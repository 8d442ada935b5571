// Unicode text as the platform holds it, in one place: wide strings of UTF-16 units where wchar_t
// has 16 bits (Windows) and of code points where it has 32 (the build machine, for the host
// tools); UTF-8 for files, terminals and test messages; and, on Windows, the code pages that the
// system converts. Portable but for the code pages: the host tools use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vcl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// ---- UTF-16 ----

[[nodiscard]] constexpr bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
[[nodiscard]] constexpr bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
[[nodiscard]] constexpr bool IsSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}
// A character: a code point that is no surrogate.
[[nodiscard]] constexpr bool IsScalarValue(char32_t codePoint) {
  return codePoint <= kLastCodePoint && !IsSurrogate(codePoint);
}

struct TSurrogatePair {
  char16_t High;
  char16_t Low;
};

// The two UTF-16 units of a code point beyond U+FFFF.
[[nodiscard]] constexpr TSurrogatePair SurrogatePairOf(char32_t codePoint) {
  const char32_t offset = codePoint - 0x10000;
  return {static_cast<char16_t>(0xD800 + (offset >> 10)),
          static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
}

// The code point that a high and a low surrogate stand for together.
[[nodiscard]] constexpr char32_t CodePointOfPair(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// Appends a code point to wide text: as a surrogate pair beyond U+FFFF where wchar_t has 16 bits,
// as one unit where it has 32.
void AppendCodePoint(std::wstring& text, char32_t codePoint);

// ---- UTF-8, by Unicode's table of well-formed byte sequences ----

// How many bytes the sequence has that lead begins: 1 to 4, or 0 for a byte that begins none (a
// continuation byte, C0, C1, F5 to FF).
[[nodiscard]] size_t Utf8SequenceLength(uint8_t lead);

// Whether byte may follow the first count bytes (at least the lead) of a well-formed sequence
// that begins with lead. The second byte's range depends on the lead, which rules out overlong
// forms, surrogates and code points beyond U+10FFFF.
[[nodiscard]] bool IsUtf8Continuation(uint8_t lead, size_t count, uint8_t byte);

// The code point of a complete, well-formed sequence.
[[nodiscard]] char32_t Utf8CodePoint(std::span<const uint8_t> sequence);

// Wide text as UTF-8. A surrogate pair becomes one four-byte sequence; an unpaired surrogate is
// encoded as it stands, so that nothing of the text is lost in a message.
[[nodiscard]] std::string ToUtf8(std::wstring_view text);

// UTF-8 as wide text. Each ill-formed sequence gives one U+FFFD per maximal subpart (Unicode's
// recommended practice), a sequence cut short by the end of the bytes included.
[[nodiscard]] std::wstring FromUtf8(std::string_view bytes);

#ifdef _WIN32
// ---- The system's code pages (CP_ACP is the system's ANSI code page, CP_UTF8 UTF-8) ----

// Bytes in the code page as wide text, converted by the system (MultiByteToWideChar): what the
// code page does not define comes out as the system maps it.
[[nodiscard]] std::wstring FromCodePage(std::string_view bytes, UINT codePage);

// Wide text in the code page (WideCharToMultiByte, flags as it takes them); a character that the
// code page cannot hold becomes the system's default character.
[[nodiscard]] std::string ToCodePage(std::wstring_view text, UINT codePage, DWORD flags = 0);
#endif

}  // namespace vcl
