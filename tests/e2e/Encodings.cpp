#include "Encodings.h"

#include "Unicode.h"

namespace e2e {

ByteString Utf8(std::wstring_view text) {
  return vcl::ToUtf8(text);
}

ByteString Utf16Le(std::wstring_view text) {
  ByteString out;
  for (wchar_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

ByteString Utf16Be(std::wstring_view text) {
  ByteString out;
  for (wchar_t c : text) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  return vcl::FromUtf8(bytes);
}

std::wstring FromAnsi(const ByteString& bytes) {
  return vcl::FromCodePage(bytes, CP_ACP);
}

std::wstring WithLfBreaks(std::wstring_view text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r') {
      out += L'\n';
      if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace e2e
