// A program that a test or the bench starts and watches from outside: started in a working
// directory with its command line and start-up show command, and ended (terminated) when its
// owner is done with it and it is still running. The one launcher of the tests, the bench and
// the campaign; it reports nothing itself, so that each says a failure in its own way.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <windows.h>

namespace tests {

struct TLaunch {
  std::wstring Executable;
  std::wstring Arguments;  // after the quoted executable on the command line; may be empty
  std::wstring WorkingDirectory;
  // The start-up show command (STARTUPINFO wShowWindow); none leaves STARTF_USESHOWWINDOW off.
  std::optional<WORD> ShowCommand;
};

class TChildProcess {
 public:
  // The exit code of a process that its owner ended.
  static constexpr DWORD kTerminated = 0xDEAD;

  TChildProcess() = default;
  // Starts the program; when it cannot start, Started() is false and StartError() says why.
  explicit TChildProcess(const TLaunch& launch);
  // Takes over a process that was started otherwise (its handle, opened with every access).
  TChildProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}
  TChildProcess(TChildProcess&& other) noexcept { *this = std::move(other); }
  TChildProcess& operator=(TChildProcess&& other) noexcept;
  ~TChildProcess() { End(); }

  [[nodiscard]] bool Started() const { return process_ != nullptr; }
  [[nodiscard]] HANDLE Process() const { return process_; }
  [[nodiscard]] DWORD Id() const { return id_; }
  // 0 for a process taken over.
  [[nodiscard]] DWORD MainThreadId() const { return threadId_; }
  // GetLastError() of the failed start; 0 otherwise.
  [[nodiscard]] DWORD StartError() const { return startError_; }

  [[nodiscard]] bool HasExited() const;
  // The exit code once the process has ended, or nothing if it is still running at the timeout.
  [[nodiscard]] std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;

 private:
  // Terminates the process if it is still running, waits a while for it to go and lets it go.
  void End();

  HANDLE process_ = nullptr;
  DWORD id_ = 0;
  DWORD threadId_ = 0;
  DWORD startError_ = 0;
};

}  // namespace tests
