#include "UnixShell.h"

#include <atomic>

#include <gtest/gtest.h>

#include <windows.h>

#include "Encodings.h"
#include "Paths.h"
#include "TestPlatform.h"

namespace e2e {

void RunUnixCommand(const std::string& command, std::chrono::milliseconds timeout) {
  ASSERT_TRUE(tests::OnWine()) << "a Unix command outside Wine: " << command;
  // The command ends by creating a marker file, whose appearance says it has run.
  static std::atomic<int> counter{0};
  CreateDirectoryW(WorkRootPath().c_str(), nullptr);
  const std::wstring marker = WorkRootPath() + L"\\unix-command-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++) + L".done";
  const std::string unixMarker = tests::UnixPathOf(marker);
  ASSERT_FALSE(unixMarker.empty()) << "Wine gives no Unix path for the tests' work folder";
  const std::string script = command + "; : > '" + unixMarker + "'";
  // Wine passes the command line on in the Unix side's own encoding, UTF-8 here.
  std::wstring line = L"Z:\\bin\\sh -c \"" + FromUtf8(script) + L"\"";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process))
      << "cannot start the Unix shell, error " << GetLastError();
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  ASSERT_TRUE(WaitUntil(
      [&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeout))
      << "the Unix command did not finish: " << command;
  DeleteFileW(marker.c_str());
}

}  // namespace e2e
