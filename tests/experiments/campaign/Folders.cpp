#include "Folders.h"

#include <windows.h>

namespace campaign {

std::wstring WindowsPathOf(const std::wstring& argument) {
  if (argument.empty() || argument[0] != L'/') return argument;
  std::wstring path = L"Z:" + argument;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

void MakeDirectories(const std::wstring& path) {
  if (path.empty() || CreateDirectoryW(path.c_str(), nullptr) ||
      GetLastError() == ERROR_ALREADY_EXISTS)
    return;
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos || slash < 3) return;
  MakeDirectories(path.substr(0, slash));
  CreateDirectoryW(path.c_str(), nullptr);
}

std::wstring Made(const std::wstring& path) {
  MakeDirectories(path);
  return path;
}

std::wstring ExecutableDirectory() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory = path;
  return directory.substr(0, directory.find_last_of(L"\\/"));
}

}  // namespace campaign
