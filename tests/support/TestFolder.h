// The folder that holds the test programs, the program under test, their helpers and fixtures:
// the build's windows-tests folder, or a copy of it on another machine. Each file is found
// relative to the running test program, so the folder works wherever it is copied.
#pragma once

#include <string>
#include <string_view>

namespace tests {

// The folder of the running test program, without a trailing backslash.
[[nodiscard]] const std::wstring& FolderPath();

// The full path of a file in the folder, given relative to it ("helpers/x.dll" or
// "helpers\\x.dll").
[[nodiscard]] std::wstring FolderFile(std::string_view relative);

}  // namespace tests
