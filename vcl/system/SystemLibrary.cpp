#include "SystemLibrary.h"

#include <string>
#include <string_view>

#include "Consts.h"
#include "ErrorText.h"
#include "SystemError.h"

namespace vcl {

namespace {

constexpr wchar_t kRichEditLibrary[] = L"RICHED20.DLL";

[[nodiscard]] std::wstring SystemDirectory() {
  const UINT size = GetSystemDirectoryW(nullptr, 0);
  if (size == 0) return {};
  std::wstring directory(size, L'\0');
  directory.resize(GetSystemDirectoryW(directory.data(), size));
  return directory;
}

[[nodiscard]] std::wstring SystemLibraryPath(const wchar_t* fileName) {
  std::wstring path = SystemDirectory();
  if (path.empty()) return {};
  if (path.back() != L'\\') path += L'\\';
  return path + fileName;
}

[[nodiscard]] HMODULE LoadRichEditLibraryOnce() {
  const HMODULE module = LoadSystemLibrary(kRichEditLibrary);
  if (module == nullptr) {
    const DWORD error = GetLastError();
    Raise<ELibraryLoadError>(Format(consts::SLibraryLoadError,
                                    {SystemLibraryPath(kRichEditLibrary), SystemErrorText(error)}));
  }
  return module;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
  const std::wstring path = SystemLibraryPath(fileName);
  if (path.empty()) return nullptr;  // GetSystemDirectoryW has set the error
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadRichEditLibrary() {
  // Never freed: windows of its class may exist until the process ends. An exception leaves the
  // static uninitialised, so that the next call tries again.
  static const HMODULE module = LoadRichEditLibraryOnce();
  return module;
}

}  // namespace vcl
