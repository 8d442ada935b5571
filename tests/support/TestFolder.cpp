#include "TestFolder.h"

#include <windows.h>

namespace tests {

const std::wstring& FolderPath() {
  static const std::wstring folder = [] {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length =
          GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);  // a deep folder: the name was cut short
    }
    return path.substr(0, path.find_last_of(L'\\'));
  }();
  return folder;
}

std::wstring FolderFile(std::string_view relative) {
  std::wstring path = FolderPath() + L"\\";
  // The names are the build's own, in ASCII.
  for (const char c : relative) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

}  // namespace tests
