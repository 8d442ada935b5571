#include "RunningProgram.h"

#include <cstdio>

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h, which it needs
#include <psapi.h>
#include <tlhelp32.h>

#include "TestPlatform.h"
#include "UnixShell.h"
#include "Wait.h"

namespace e2e {
namespace {

// The running process whose image is the file, or 0.
DWORD ProcessOfImage(const std::wstring& image) {
  DWORD found = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{.dwSize = sizeof entry};
  for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
       more = Process32NextW(snapshot, &entry)) {
    HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t path[MAX_PATH] = L"";
    if (GetModuleFileNameExW(process, nullptr, path, MAX_PATH) &&
        _wcsicmp(path, image.c_str()) == 0)
      found = entry.th32ProcessID;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

// Whether the run starts from the Unix shell: under Wine, with Wine's own variables.
bool StartsFromUnixShell(const LaunchOptions& options) {
  return !options.WineEnvironment.empty() && tests::OnWine();
}

// "cd <directory> && <variables> wine <executable>", its output sent away; empty (and the test
// failed) when Wine gives no Unix path for one of them. No "exec": the shell goes on after the
// program.
std::string UnixLaunchCommand(const LaunchOptions& options) {
  const std::string executable = tests::UnixPathOf(options.Executable);
  const std::string directory = tests::UnixPathOf(options.WorkingDirectory);
  if (executable.empty() || directory.empty()) {
    ADD_FAILURE() << "Wine gives no Unix path for the executable or its working directory";
    return {};
  }
  std::string command = "cd '" + directory + "' &&";
  for (const auto& [name, value] : options.WineEnvironment)
    command += " " + name + "='" + value + "'";
  return command + " wine '" + executable + "' >/dev/null 2>&1";
}

}  // namespace

void RunToEnd(const LaunchOptions& options) {
  if (StartsFromUnixShell(options)) {
    if (const std::string command = UnixLaunchCommand(options); !command.empty())
      RunUnixCommand(command, kStartTimeout);
    return;
  }
  RunningProgram run(options);
  if (run.Started() && !run.WaitForExit(kStartTimeout))
    ADD_FAILURE() << testing::PrintToString(options.Executable) << " is still running";
}

RunningProgram::RunningProgram(const LaunchOptions& options) {
  if (StartsFromUnixShell(options))
    StartFromUnixShell(options);
  else
    StartDirectly(options);
}

void RunningProgram::StartDirectly(const LaunchOptions& options) {
  child_ = tests::TChildProcess({.Executable = options.Executable,
                                 .WorkingDirectory = options.WorkingDirectory,
                                 .ShowCommand = options.ShowCommand});
  if (!child_.Started())
    ADD_FAILURE() << "cannot start " << testing::PrintToString(options.Executable) << ", error "
                  << child_.StartError();
}

void RunningProgram::StartFromUnixShell(const LaunchOptions& options) {
  const std::string command = UnixLaunchCommand(options);
  if (command.empty()) return;
  RunUnixCommand(command + " & true");
  // The shell gives no handle; the process is found by its image, which is the test's own copy.
  DWORD id = 0;
  if (!WaitUntil([&] { return (id = ProcessOfImage(options.Executable)) != 0; }, kStartTimeout)) {
    ADD_FAILURE() << "no process of " << testing::PrintToString(options.Executable) << " appeared";
    return;
  }
  if (const HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id))
    child_ = tests::TChildProcess(process, id);
  else
    ADD_FAILURE() << "cannot open the process, error " << GetLastError();
}

std::string DescribeExitCode(std::optional<DWORD> code) {
  if (!code) return "still running";
  if (*code < 0x10000) return std::to_string(*code);
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(*code));
  return text;
}

}  // namespace e2e
