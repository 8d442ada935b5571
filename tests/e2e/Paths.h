// Where the programs under test and the helper binaries lie, as this process (a Windows program
// under Wine) names them: the build passes Unix paths, which Wine's drive Z: reaches.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// "/a/b" -> "Z:\a\b".
[[nodiscard]] std::wstring WindowsPathOfUnixPath(std::string_view unixPath);

[[nodiscard]] std::wstring ProgramPath();          // RtfView.exe
[[nodiscard]] std::wstring NoLayoutProgramPath();  // the same program without its stored layout
[[nodiscard]] std::wstring FakeRichEditPath();     // a riched20.dll that must never be loaded
[[nodiscard]] std::wstring ByNameLoaderPath();     // loads riched20.dll by its bare name
[[nodiscard]] std::wstring ScrollBarProbePath();   // reads scroll bars from inside a process
[[nodiscard]] std::wstring ClassProbePath();       // finds a window class from inside a process

// The folder under which each test makes its own working directory, as a Unix path (the Unix
// side makes symbolic links there) and as a Windows path.
[[nodiscard]] std::string WorkRootUnixPath();
[[nodiscard]] std::wstring WorkRootPath();

}  // namespace e2e
