#include "Encodings.h"

#include <windows.h>

namespace e2e {
namespace {

std::wstring Decoded(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(size, L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), size);
  return out;
}

}  // namespace

Bytes Utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  Bytes out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

Bytes Utf16Le(std::wstring_view text) {
  Bytes out;
  for (wchar_t c : text) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

Bytes Utf16Be(std::wstring_view text) {
  Bytes out;
  for (wchar_t c : text) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

std::wstring FromUtf8(std::string_view bytes) {
  return Decoded(CP_UTF8, bytes);
}

std::wstring FromAnsi(const Bytes& bytes) {
  return Decoded(CP_ACP, bytes);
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
