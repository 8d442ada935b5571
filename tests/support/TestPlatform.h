// The system the tests run on: Windows itself, or Wine on a Unix machine. Some tests use Wine's
// own means (its Unix shell, the variables it reads at a process's start) or check what was
// measured of Wine's rich-edit engine; on Windows they use Windows' means, check what the program
// promises there, or are skipped with the reason.
#pragma once

#include <string>

namespace tests {

// True under Wine. Its kernel32 exports wine_get_unix_file_name, which no Windows has; the
// program's own check looks elsewhere (ntdll's wine_get_version), so a test can hold one
// against the other.
[[nodiscard]] bool OnWine();

// Under Wine, the Unix path of a Windows path (on any drive); empty on Windows, or when Wine
// cannot map the path.
[[nodiscard]] std::string UnixPathOf(const std::wstring& path);

}  // namespace tests

// Ends the running test as skipped on Windows itself, saying what of Wine it needs:
//   SKIP_UNLESS_ON_WINE("the Unix shell makes the fixture");
#define SKIP_UNLESS_ON_WINE(reason)                                   \
  do {                                                                \
    if (!::tests::OnWine()) GTEST_SKIP() << "needs Wine: " << reason; \
  } while (false)
