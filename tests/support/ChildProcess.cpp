#include "ChildProcess.h"

#include <utility>

namespace tests {

TChildProcess::TChildProcess(const TLaunch& launch) {
  STARTUPINFOW startup{.cb = sizeof startup};
  if (launch.ShowCommand) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *launch.ShowCommand;
  }
  std::wstring commandLine = L"\"" + launch.Executable + L"\"";
  if (!launch.Arguments.empty()) commandLine += L" " + launch.Arguments;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(launch.Executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, launch.WorkingDirectory.c_str(), &startup, &info)) {
    startError_ = GetLastError();
    return;
  }
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
  threadId_ = info.dwThreadId;
}

TChildProcess& TChildProcess::operator=(TChildProcess&& other) noexcept {
  if (this != &other) {
    End();
    process_ = std::exchange(other.process_, nullptr);
    id_ = std::exchange(other.id_, 0);
    threadId_ = std::exchange(other.threadId_, 0);
    startError_ = std::exchange(other.startError_, 0);
  }
  return *this;
}

bool TChildProcess::HasExited() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_OBJECT_0;
}

std::optional<DWORD> TChildProcess::WaitForExit(std::chrono::milliseconds timeout) const {
  if (!process_ ||
      WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

void TChildProcess::End() {
  if (!process_) return;
  if (!HasExited()) {
    TerminateProcess(process_, kTerminated);
    WaitForSingleObject(process_, 10'000);
  }
  CloseHandle(std::exchange(process_, nullptr));
}

}  // namespace tests
