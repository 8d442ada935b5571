// Where the programs under test and the helper binaries lie: in the tests' folder, beside this
// test program (the build names each file relative to it).
#pragma once

#include <string>

namespace e2e {

[[nodiscard]] std::wstring ProgramPath();          // RtfView.exe
[[nodiscard]] std::wstring NoLayoutProgramPath();  // the same program without its stored layout
[[nodiscard]] std::wstring FakeRichEditPath();     // a riched20.dll that must never be loaded
[[nodiscard]] std::wstring ByNameLoaderPath();     // loads riched20.dll by its bare name
[[nodiscard]] std::wstring ScrollBarProbePath();   // reads scroll bars from inside a process
[[nodiscard]] std::wstring ClassProbePath();       // finds a window class from inside a process
[[nodiscard]] std::wstring IconProbePath();        // reads icons from inside a process

// The folder under which each test makes its own working directory.
[[nodiscard]] std::wstring WorkRootPath();

}  // namespace e2e
