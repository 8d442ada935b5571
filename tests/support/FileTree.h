// Removing a folder with everything in it, for the tests' working folders and the runner's
// results.
#pragma once

#include <string>

namespace tests {

// Removes the folder and its content, read-only files included, as far as the system lets it
// (a file still open elsewhere stays); a missing folder is no error.
void RemoveTree(const std::wstring& path);

}  // namespace tests
