// One run of a program under test: started in a given working directory, ended by the test, or
// terminated when the test is over and the program is still there.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "ChildProcess.h"

namespace e2e {

struct LaunchOptions {
  std::wstring Executable;
  std::wstring WorkingDirectory;
  // The start-up show command (STARTUPINFO wShowWindow); none leaves STARTF_USESHOWWINDOW off.
  std::optional<WORD> ShowCommand;
  // Variables that Wine itself reads when a process starts (WINEDLLOVERRIDES, say), set in the
  // child's environment on top of this process's own. Wine takes them from the Unix
  // environment, not from the block that CreateProcessW passes, so under Wine such a run is
  // started from the Unix shell. Windows does not read them: there they are left out.
  std::vector<std::pair<std::string, std::string>> WineEnvironment;
};

// A start that fails fails the test.
class RunningProgram {
 public:
  explicit RunningProgram(const LaunchOptions& options);
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  [[nodiscard]] bool Started() const { return child_.Started(); }
  [[nodiscard]] HANDLE Process() const { return child_.Process(); }
  [[nodiscard]] DWORD Id() const { return child_.Id(); }
  // 0 for a run started from the Unix shell.
  [[nodiscard]] DWORD MainThreadId() const { return child_.MainThreadId(); }

  [[nodiscard]] bool HasExited() const { return child_.HasExited(); }
  // The exit code once the process has ended, or nothing if it is still running at the timeout.
  [[nodiscard]] std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) {
    return child_.WaitForExit(timeout);
  }

 private:
  void StartDirectly(const LaunchOptions& options);
  void StartFromUnixShell(const LaunchOptions& options);

  tests::TChildProcess child_;
};

// Runs the program and waits until it has ended, failing the test if it is still running at the
// start-up timeout; for a helper that does its work and exits. With Wine's own variables under
// Wine, it runs from the Unix shell to its end, so that no process has to be found by its image.
void RunToEnd(const LaunchOptions& options);

// An exit code as a reader wants it: "0", or "0xC0000005" for a crash.
[[nodiscard]] std::string DescribeExitCode(std::optional<DWORD> code);

}  // namespace e2e
