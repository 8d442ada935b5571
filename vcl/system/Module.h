// The module whose window classes and resources the platform uses: the executable.
#pragma once

#include <windows.h>

namespace vcl {

[[nodiscard]] inline HINSTANCE HInstance() {
  return GetModuleHandleW(nullptr);
}

}  // namespace vcl
