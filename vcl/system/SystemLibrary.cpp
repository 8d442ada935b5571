#include "SystemLibrary.h"

namespace vcl {

namespace {

[[nodiscard]] std::wstring SystemDirectory() {
  const UINT size = GetSystemDirectoryW(nullptr, 0);
  if (size == 0) return {};
  std::wstring directory(size, L'\0');
  directory.resize(GetSystemDirectoryW(directory.data(), size));
  return directory;
}

}  // namespace

std::wstring SystemLibraryPath(const wchar_t* fileName) {
  std::wstring path = SystemDirectory();
  if (path.empty()) return {};
  if (path.back() != L'\\') path += L'\\';
  return path + fileName;
}

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  const std::wstring path = SystemLibraryPath(fileName);
  if (path.empty()) return nullptr;  // GetSystemDirectoryW has set the error
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace vcl
