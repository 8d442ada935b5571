#include "ProcessModules.h"

#include <cwctype>

// after windows.h, which it needs
#include <psapi.h>

namespace e2e {
namespace {

bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::vector<LoadedModule> ModulesOf(HANDLE process) {
  std::vector<HMODULE> handles(256);
  DWORD needed = 0;
  for (;;) {
    const auto bytes = static_cast<DWORD>(handles.size() * sizeof(HMODULE));
    if (!EnumProcessModules(process, handles.data(), bytes, &needed)) return {};
    if (needed <= bytes) break;
    handles.resize(needed / sizeof(HMODULE));
  }
  handles.resize(needed / sizeof(HMODULE));

  std::vector<LoadedModule> modules;
  for (HMODULE handle : handles) {
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameExW(process, handle, path, MAX_PATH);
    MODULEINFO info{};
    if (!GetModuleInformation(process, handle, &info, sizeof info)) continue;
    modules.push_back({std::wstring(path, length), reinterpret_cast<uintptr_t>(info.lpBaseOfDll),
                       info.SizeOfImage});
  }
  return modules;
}

std::optional<LoadedModule> FindModule(HANDLE process, std::wstring_view fileName) {
  for (LoadedModule& module : ModulesOf(process)) {
    const size_t slash = module.Path.find_last_of(L'\\');
    const std::wstring_view name =
        std::wstring_view(module.Path).substr(slash == std::wstring::npos ? 0 : slash + 1);
    if (SameNameIgnoringCase(name, fileName)) return std::move(module);
  }
  return std::nullopt;
}

}  // namespace e2e
