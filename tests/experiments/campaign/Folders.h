// Paths and folders as the campaign, a Windows program under Wine, is given them.
#pragma once

#include <string>

namespace campaign {

// A Unix path from the command line ("/a/b") as Wine's drive Z: names it; others as they are.
[[nodiscard]] std::wstring WindowsPathOf(const std::wstring& argument);

// Creates the folder and any missing parent.
void MakeDirectories(const std::wstring& path);
// The path, its folder made first.
[[nodiscard]] std::wstring Made(const std::wstring& path);

// The folder that holds this executable.
[[nodiscard]] std::wstring ExecutableDirectory();

}  // namespace campaign
