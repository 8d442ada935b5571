#include "Unicode.h"

namespace vcl {

void AppendCodePoint(std::wstring& text, char32_t codePoint) {
  if (sizeof(wchar_t) == 2 && codePoint > 0xFFFF) {
    const TSurrogatePair pair = SurrogatePairOf(codePoint);
    text += static_cast<wchar_t>(pair.High);
    text += static_cast<wchar_t>(pair.Low);
  } else {
    text += static_cast<wchar_t>(codePoint);
  }
}

size_t Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsUtf8Continuation(uint8_t lead, size_t count, uint8_t byte) {
  uint8_t low = 0x80, high = 0xBF;
  if (count == 1) {
    switch (lead) {
      case 0xE0:
        low = 0xA0;  // below it: overlong
        break;
      case 0xED:
        high = 0x9F;  // above it: surrogates
        break;
      case 0xF0:
        low = 0x90;  // below it: overlong
        break;
      case 0xF4:
        high = 0x8F;  // above it: beyond U+10FFFF
        break;
      default:
        break;
    }
  }
  return byte >= low && byte <= high;
}

char32_t Utf8CodePoint(std::span<const uint8_t> sequence) {
  static constexpr uint8_t kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
  char32_t codePoint = sequence[0] & kLeadMask[sequence.size() - 1];
  for (size_t i = 1; i < sequence.size(); ++i) codePoint = (codePoint << 6) | (sequence[i] & 0x3F);
  return codePoint;
}

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<char32_t>(text[i]);
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = CodePointOfPair(c, text[i + 1]);
      ++i;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = Utf8SequenceLength(data[i]);
    size_t count = 1;
    while (count < length && i + count < bytes.size() &&
           IsUtf8Continuation(data[i], count, data[i + count]))
      ++count;
    // A whole sequence is its character; anything less (a stray byte, or the longest well-formed
    // start of a sequence that goes no further) is one maximal subpart.
    if (length != 0 && count == length)
      AppendCodePoint(text, Utf8CodePoint({data + i, length}));
    else
      AppendCodePoint(text, kReplacementCharacter);
    i += count;
  }
  return text;
}

#ifdef _WIN32
std::wstring FromCodePage(std::string_view bytes, UINT codePage) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring text(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), length);
  return text;
}

std::string ToCodePage(std::wstring_view text, UINT codePage, DWORD flags) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}
#endif

}  // namespace vcl
