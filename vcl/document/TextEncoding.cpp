#include "TextEncoding.h"

#include <algorithm>
#include <initializer_list>

namespace vcl {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
constexpr wchar_t kByteOrderMark = 0xFEFF;

[[nodiscard]] bool IsHighSurrogate(wchar_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

// How many continuation bytes a UTF-8 lead byte announces; -1 for a byte that cannot start a
// well-formed sequence (a continuation byte, C0, C1, F5..FF).
[[nodiscard]] int Utf8ContinuationCount(uint8_t lead) {
  if (lead < 0x80) return 0;
  if (lead >= 0xC2 && lead <= 0xDF) return 1;
  if (lead >= 0xE0 && lead <= 0xEF) return 2;
  if (lead >= 0xF0 && lead <= 0xF4) return 3;
  return -1;
}

// Whether byte may follow the well-formed prefix in sequence[0..count): the second byte's
// range depends on the lead, which excludes overlong forms, surrogates and code points above
// U+10FFFF.
[[nodiscard]] bool IsUtf8Continuation(const uint8_t* sequence, size_t count, uint8_t byte) {
  uint8_t low = 0x80, high = 0xBF;
  if (count == 1) {
    switch (sequence[0]) {
      case 0xE0:
        low = 0xA0;
        break;
      case 0xED:
        high = 0x9F;
        break;
      case 0xF0:
        low = 0x90;
        break;
      case 0xF4:
        high = 0x8F;
        break;
      default:
        break;
    }
  }
  return byte >= low && byte <= high;
}

[[nodiscard]] char32_t Utf8CodePoint(const uint8_t* sequence, size_t length) {
  static constexpr uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  char32_t codePoint = sequence[0] & kLeadMask[length - 1];
  for (size_t i = 1; i < length; ++i) codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
  return codePoint;
}

}  // namespace

TByteOrderMark ProbeByteOrderMark(std::span<const uint8_t> head) {
  auto startsWith = [head](std::initializer_list<uint8_t> mark) {
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
  };
  if (startsWith({0xFF, 0xFE})) return {TTextEncoding::Utf16LE, 2};
  if (startsWith({0xFE, 0xFF})) return {TTextEncoding::Utf16BE, 2};
  if (startsWith({0xEF, 0xBB, 0xBF})) return {TTextEncoding::Utf8, 3};
  return {TTextEncoding::Ansi, 0};
}

TIncrementalDecoder::TIncrementalDecoder(TTextEncoding encoding, UINT codePage)
    : encoding_(encoding), codePage_(codePage == CP_ACP ? GetACP() : codePage) {
  if (encoding_ != TTextEncoding::Ansi) return;
  for (unsigned byte = 0; byte < 256; ++byte)
    leadBytes_[byte] = IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(byte)) != FALSE;
}

void TIncrementalDecoder::Decode(std::span<const uint8_t> chunk, std::wstring& out) {
  switch (encoding_) {
    case TTextEncoding::Utf8:
      DecodeUtf8(chunk, out);
      break;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
      DecodeUtf16(chunk, out);
      break;
    case TTextEncoding::Ansi:
      // A system whose ANSI code page is UTF-8 has sequences of up to four bytes, which the
      // lead-byte test below does not know: decode them as UTF-8.
      if (codePage_ == CP_UTF8)
        DecodeUtf8(chunk, out);
      else
        DecodeAnsi(chunk, out);
      break;
  }
}

void TIncrementalDecoder::Finish(std::wstring& out) {
  // An incomplete last character: a cut UTF-8 sequence, an odd UTF-16 byte or a lone lead byte.
  if (heldCount_ > 0) Emit(kReplacement, out);
  if (heldSurrogate_ != 0) out.push_back(heldSurrogate_);
  heldCount_ = 0;
  heldSurrogate_ = 0;
  atStart_ = true;
}

void TIncrementalDecoder::Emit(wchar_t unit, std::wstring& out) {
  if (atStart_) {
    atStart_ = false;
    if (unit == kByteOrderMark && encoding_ != TTextEncoding::Ansi) return;
  }
  if (heldSurrogate_ != 0) {
    out.push_back(heldSurrogate_);
    heldSurrogate_ = 0;
  }
  if (IsHighSurrogate(unit))
    heldSurrogate_ = unit;
  else
    out.push_back(unit);
}

void TIncrementalDecoder::EmitCodePoint(char32_t codePoint, std::wstring& out) {
  if (codePoint < 0x10000) {
    Emit(static_cast<wchar_t>(codePoint), out);
    return;
  }
  codePoint -= 0x10000;
  Emit(static_cast<wchar_t>(0xD800 + (codePoint >> 10)), out);
  Emit(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)), out);
}

void TIncrementalDecoder::DecodeUtf8(std::span<const uint8_t> bytes, std::wstring& out) {
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t byte = bytes[i];
    if (heldCount_ == 0) {
      const int continuations = Utf8ContinuationCount(byte);
      if (continuations == 0)
        Emit(byte, out);
      else if (continuations < 0)
        Emit(kReplacement, out);
      else
        held_[heldCount_++] = byte;
      ++i;
      continue;
    }
    if (!IsUtf8Continuation(held_, heldCount_, byte)) {
      // The held bytes are a maximal subpart: one U+FFFD for them, and this byte starts afresh.
      heldCount_ = 0;
      Emit(kReplacement, out);
      continue;
    }
    held_[heldCount_++] = byte;
    ++i;
    if (heldCount_ == static_cast<size_t>(Utf8ContinuationCount(held_[0])) + 1) {
      EmitCodePoint(Utf8CodePoint(held_, heldCount_), out);
      heldCount_ = 0;
    }
  }
}

void TIncrementalDecoder::DecodeUtf16(std::span<const uint8_t> bytes, std::wstring& out) {
  const bool bigEndian = encoding_ == TTextEncoding::Utf16BE;
  for (const uint8_t byte : bytes) {
    if (heldCount_ == 0) {
      held_[heldCount_++] = byte;
      continue;
    }
    heldCount_ = 0;
    const uint8_t first = bigEndian ? held_[0] : byte;
    const uint8_t second = bigEndian ? byte : held_[0];
    Emit(static_cast<wchar_t>((first << 8) | second), out);
  }
}

void TIncrementalDecoder::DecodeAnsi(std::span<const uint8_t> bytes, std::wstring& out) {
  if (bytes.empty()) return;
  // A lead byte held from the last chunk pairs with the first byte of this one.
  std::string complete(reinterpret_cast<const char*>(held_), heldCount_);
  size_t start = 0;
  if (heldCount_ > 0) {
    complete.push_back(static_cast<char>(bytes[start++]));
    heldCount_ = 0;
  }
  // Walk forwards: in a double-byte code page a trail byte can look like a lead byte, so only a
  // walk from a known character boundary finds where the last character starts.
  size_t end = start;
  while (end < bytes.size()) {
    if (!leadBytes_[bytes[end]]) {
      ++end;
    } else if (end + 1 < bytes.size()) {
      end += 2;
    } else {
      held_[heldCount_++] = bytes[end];
      break;
    }
  }
  complete.append(reinterpret_cast<const char*>(bytes.data()) + start, end - start);
  if (complete.empty()) return;
  const int size = static_cast<int>(complete.size());
  const int length = MultiByteToWideChar(codePage_, 0, complete.data(), size, nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage_, 0, complete.data(), size, text.data(), length);
  for (const wchar_t unit : text) Emit(unit, out);
}

std::wstring DecodeText(std::span<const uint8_t> bytes, TTextEncoding encoding, UINT codePage) {
  TIncrementalDecoder decoder(encoding, codePage);
  std::wstring text;
  decoder.Decode(bytes, text);
  decoder.Finish(text);
  return text;
}

}  // namespace vcl
