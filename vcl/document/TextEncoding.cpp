#include "TextEncoding.h"

#include <algorithm>
#include <initializer_list>

#include "Unicode.h"

namespace vcl {

namespace {

constexpr auto kReplacement = static_cast<wchar_t>(kReplacementCharacter);
constexpr wchar_t kByteOrderMark = 0xFEFF;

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
  const TSurrogatePair pair = SurrogatePairOf(codePoint);
  Emit(static_cast<wchar_t>(pair.High), out);
  Emit(static_cast<wchar_t>(pair.Low), out);
}

void TIncrementalDecoder::DecodeUtf8(std::span<const uint8_t> bytes, std::wstring& out) {
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t byte = bytes[i];
    if (heldCount_ == 0) {
      const size_t length = Utf8SequenceLength(byte);
      if (length == 1)
        Emit(byte, out);
      else if (length == 0)
        Emit(kReplacement, out);
      else
        held_[heldCount_++] = byte;
      ++i;
      continue;
    }
    if (!IsUtf8Continuation(held_[0], heldCount_, byte)) {
      // The held bytes are a maximal subpart: one U+FFFD for them, and this byte starts afresh.
      heldCount_ = 0;
      Emit(kReplacement, out);
      continue;
    }
    held_[heldCount_++] = byte;
    ++i;
    if (heldCount_ == Utf8SequenceLength(held_[0])) {
      EmitCodePoint(Utf8CodePoint({held_, heldCount_}), out);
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
  for (const wchar_t unit : FromCodePage(complete, codePage_)) Emit(unit, out);
}

std::wstring DecodeText(std::span<const uint8_t> bytes, TTextEncoding encoding, UINT codePage) {
  TIncrementalDecoder decoder(encoding, codePage);
  std::wstring text;
  decoder.Decode(bytes, text);
  decoder.Finish(text);
  return text;
}

}  // namespace vcl
