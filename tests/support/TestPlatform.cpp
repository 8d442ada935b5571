#include "TestPlatform.h"

#include <windows.h>

namespace tests {
namespace {

// Wine's own export: the Unix name of a Windows path, allocated on the process heap, or null.
using UnixFileNameFunction = char*(CDECL*)(const wchar_t*);

UnixFileNameFunction WineUnixFileName() {
  static const auto function = [] {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    return kernel32 ? reinterpret_cast<UnixFileNameFunction>(reinterpret_cast<void*>(
                          GetProcAddress(kernel32, "wine_get_unix_file_name")))
                    : nullptr;
  }();
  return function;
}

}  // namespace

bool OnWine() {
  return WineUnixFileName() != nullptr;
}

std::string UnixPathOf(const std::wstring& path) {
  const UnixFileNameFunction unixFileName = WineUnixFileName();
  if (!unixFileName) return {};
  char* name = unixFileName(path.c_str());
  if (!name) return {};
  std::string out = name;
  HeapFree(GetProcessHeap(), 0, name);
  return out;
}

}  // namespace tests
