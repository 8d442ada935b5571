// Plain-text documents: which encoding a byte-order mark announces, and decoding bytes into
// UTF-16 a chunk at a time, so that a document never has to be held in memory whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <windows.h>

namespace vcl {

enum class TTextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct TByteOrderMark {
  TTextEncoding Encoding;
  size_t Length;  // bytes of the mark; 0 for Ansi
};

// The encoding that the first bytes of a document announce: FF FE is UTF-16 little-endian, else
// FE FF is UTF-16 big-endian, else EF BB BF is UTF-8, else the text is in the ANSI code page.
// Needs at most the first three bytes; a shorter head is probed as far as it goes.
[[nodiscard]] TByteOrderMark ProbeByteOrderMark(std::span<const uint8_t> head);

// Decodes a byte stream into UTF-16 chunk by chunk. Decoding a stream in any number of chunks,
// split anywhere, gives the same text as decoding it in one: a character whose bytes straddle
// two chunks is held back until it is complete, and so is a high surrogate, so that every
// piece of output ends on a whole character.
//
// - The byte-order mark is never part of the text: a U+FEFF at the very start of the decoded
//   text is dropped (for the Unicode encodings; no ANSI code page decodes to it).
// - UTF-8: each ill-formed sequence gives one U+FFFD per maximal subpart (Unicode's
//   recommended practice), as does a sequence cut short by the end of the stream.
// - UTF-16: code units pass through unchanged, unpaired surrogates included; an odd byte left at
//   the end of the stream gives U+FFFD, so that a truncated file shows that it was truncated.
// - ANSI: a lead byte of a double-byte code page waits for its trail byte; the characters are
//   converted by the system (MultiByteToWideChar), unmapped ones as the system maps them; a lone
//   lead byte at the end of the stream gives U+FFFD.
class TIncrementalDecoder {
 public:
  // codePage is used only for Ansi; CP_ACP means the system's ANSI code page (GetACP()).
  explicit TIncrementalDecoder(TTextEncoding encoding, UINT codePage = CP_ACP);

  // Appends the text of the complete characters in chunk (and any held back before it) to out.
  void Decode(std::span<const uint8_t> chunk, std::wstring& out);
  // Ends the stream: appends what an incomplete final character decodes to. The decoder is then
  // ready for a new stream.
  void Finish(std::wstring& out);

  [[nodiscard]] TTextEncoding Encoding() const { return encoding_; }
  [[nodiscard]] UINT CodePage() const { return codePage_; }

 private:
  void DecodeUtf8(std::span<const uint8_t> bytes, std::wstring& out);
  void DecodeUtf16(std::span<const uint8_t> bytes, std::wstring& out);
  void DecodeAnsi(std::span<const uint8_t> bytes, std::wstring& out);
  void Emit(wchar_t unit, std::wstring& out);
  void EmitCodePoint(char32_t codePoint, std::wstring& out);

  TTextEncoding encoding_;
  UINT codePage_;
  // Bytes of an incomplete character: up to three of UTF-8, one of UTF-16 or of a lead byte.
  uint8_t held_[4] = {};
  size_t heldCount_ = 0;
  // A high surrogate waiting for the unit after it.
  wchar_t heldSurrogate_ = 0;
  bool atStart_ = true;
  std::array<bool, 256> leadBytes_ = {};  // Ansi: the code page's double-byte lead bytes
};

// Decodes a whole byte string at once (the same as one Decode and Finish).
[[nodiscard]] std::wstring DecodeText(std::span<const uint8_t> bytes, TTextEncoding encoding,
                                      UINT codePage = CP_ACP);

}  // namespace vcl
