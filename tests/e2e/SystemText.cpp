#include "SystemText.h"

namespace e2e {

std::wstring SystemErrorText(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  const auto trimmed = [](wchar_t c) { return c <= L' ' || (c >= 0x7F && c <= 0x9F) || c == L'.'; };
  while (!text.empty() && trimmed(text.back())) text.pop_back();
  return text;
}

DWORD OpenErrorOf(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(file);
  return 0;
}

std::wstring OpenFailureText(const std::wstring& fullPath, DWORD code) {
  // The message ends in a space, so no full stop is added when it is shown.
  return L"ファイル " + fullPath + L" は開けません。 " + SystemErrorText(code) + L" ";
}

}  // namespace e2e
