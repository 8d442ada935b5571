// A system window class as the program's GUI thread finds it, read by the class probe
// (helpers/ClassProbe.cpp) on that thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <windows.h>

namespace e2e {

// The base address, in the program, of the module that holds the procedure of the system class
// className as the thread that owns window finds it; nothing, with a test failure, when the
// probe does not answer or the class is not found.
[[nodiscard]] std::optional<uintptr_t> ClassProcedureModule(HANDLE process, HWND window,
                                                            std::wstring_view className);

}  // namespace e2e
