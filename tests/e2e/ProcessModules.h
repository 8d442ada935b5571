// The modules loaded in another process, as the system lists them: where each lies and the file
// it was loaded from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace e2e {

struct LoadedModule {
  std::wstring Path;  // as the process names it
  uintptr_t Base = 0;
  size_t Size = 0;

  [[nodiscard]] bool Holds(uintptr_t address) const {
    return address >= Base && address - Base < Size;
  }
};

[[nodiscard]] std::vector<LoadedModule> ModulesOf(HANDLE process);
// The first module whose file name (without directory) is fileName, compared without regard to
// case.
[[nodiscard]] std::optional<LoadedModule> FindModule(HANDLE process, std::wstring_view fileName);

}  // namespace e2e
