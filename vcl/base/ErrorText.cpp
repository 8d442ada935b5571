#include "ErrorText.h"

#include "Consts.h"

namespace vcl {

std::wstring Format(std::wstring_view format, std::initializer_list<std::wstring_view> args) {
  std::wstring out;
  out.reserve(format.size() + 64);
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L's') {
        if (next != args.end()) out += *next++;
        ++i;
        continue;
      }
      if (format[i + 1] == L'%') {
        out += L'%';
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}

std::wstring WithFinalPeriod(std::wstring_view message) {
  std::wstring text(message);
  if (!text.empty() && text.back() > L'.') text += L'.';
  return text;
}

std::wstring_view FileNameOf(std::wstring_view path) {
  const size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring TopLevelErrorText(std::wstring_view className, std::wstring_view moduleName,
                               uint32_t address, std::wstring_view message) {
  wchar_t hex[9];
  for (int i = 7; i >= 0; --i) {
    hex[i] = L"0123456789ABCDEF"[address & 0xF];
    address >>= 4;
  }
  hex[8] = L'\0';
  // Unlike the error box of a reported exception, only a final "." itself is left alone here.
  std::wstring text(message);
  if (!text.empty() && text.back() != L'.') text += L'.';
  return Format(consts::SExceptionAt, {className, moduleName, hex, text});
}

std::wstring TrimSystemMessage(std::wstring_view text) {
  // Control characters are C0 (up to U+001F), DEL (U+007F) and C1 (U+0080 to U+009F).
  const auto trimmed = [](wchar_t c) { return c <= L' ' || (c >= 0x7F && c <= 0x9F) || c == L'.'; };
  size_t end = text.size();
  while (end > 0 && trimmed(text[end - 1])) --end;
  return std::wstring(text.substr(0, end));
}

}  // namespace vcl
