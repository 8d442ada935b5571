#include "HostProcess.h"

namespace campaign {

THostProcess::THostProcess(std::wstring executable, std::wstring workDirectory)
    : executable_(std::move(executable)), directory_(std::move(workDirectory)) {}

THostProcess::~THostProcess() {
  End(false);
}

bool THostProcess::PlaceDocument(const std::wstring& name, const std::string& bytes) {
  return WriteFileIn(directory_, name.c_str(), bytes);
}

namespace {

// Wine's X11 driver waits up to 2 s for the window manager whenever a window that it manages
// goes away (a top-level window with a caption, at every document); with no window manager on
// the virtual display that is 2 s lost each time. The hosts' windows need no window manager:
// this per-program setting of Wine's (meaningless to Windows) lets them go at once.
void LeaveWindowsUnmanaged(const std::wstring& executable) {
  const std::wstring program = executable.substr(executable.find_last_of(L"\\/") + 1);
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + program + L"\\X11 Driver";
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS)
    return;
  static const wchar_t kNo[] = L"N";
  RegSetValueExW(handle, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo), sizeof kNo);
  RegCloseKey(handle);
}

// A job that ends every host with the campaign: a host stuck in a document that never loads
// would otherwise outlive a campaign that is itself ended.
HANDLE HostJob() {
  static const HANDLE job = [] {
    HANDLE created = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (created)
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    return created;
  }();
  return job;
}

}  // namespace

bool THostProcess::Start() {
  LeaveWindowsUnmanaged(executable_);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE childIn = nullptr, childOut = nullptr;
  if (!CreatePipe(&childIn, &toHost_, &inherit, 0)) return false;
  if (!CreatePipe(&fromHost_, &childOut, &inherit, 0)) {
    CloseHandle(childIn);
    return false;
  }
  SetHandleInformation(toHost_, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(fromHost_, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{.cb = sizeof startup};
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn;
  startup.hStdOutput = childOut;
  startup.hStdError = nul;
  std::wstring commandLine = L"\"" + executable_ + L"\"";
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(executable_.c_str(), commandLine.data(), nullptr, nullptr,
                                      TRUE, 0, nullptr, directory_.c_str(), &startup, &info);
  CloseHandle(childIn);
  CloseHandle(childOut);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!started) {
    End(false);
    return false;
  }
  if (HostJob()) AssignProcessToJobObject(HostJob(), info.hProcess);
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  pending_.clear();
  lastFault_.clear();
  loads_ = 0;
  ++starts_;
  return true;
}

void THostProcess::End(bool terminate) {
  if (process_) {
    if (terminate) {
      TerminateProcess(process_, 0xDEAD);
    } else if (toHost_) {
      DWORD written = 0;
      WriteFile(toHost_, "quit\n", 5, &written, nullptr);
    }
    // Not waited for: a process's exit takes Wine a while, and nothing here needs it gone.
    CloseHandle(process_);
    process_ = nullptr;
  }
  for (HANDLE* h : {&toHost_, &fromHost_}) {
    if (*h) CloseHandle(*h);
    *h = nullptr;
  }
}

void THostProcess::Restart() {
  End(true);
}

// Moves what the host has written so far into pending_; false once the pipe is closed.
bool THostProcess::Drain() {
  DWORD available = 0;
  if (!PeekNamedPipe(fromHost_, nullptr, 0, nullptr, &available, nullptr)) return false;
  if (available == 0) return true;
  std::string chunk(available, '\0');
  DWORD read = 0;
  if (!ReadFile(fromHost_, chunk.data(), available, &read, nullptr)) return false;
  pending_.append(chunk.data(), read);
  return true;
}

bool THostProcess::TakeLine(std::string& line) {
  const size_t newline = pending_.find('\n');
  if (newline == std::string::npos) return false;
  line = pending_.substr(0, newline);
  pending_.erase(0, newline + 1);
  return true;
}

THostReport THostProcess::Send(const std::string& command, std::chrono::milliseconds deadline) {
  THostReport report;
  if (!process_ && !Start()) {
    report.Detail = "the host did not start";
    return report;
  }
  DWORD written = 0;
  const std::string line = command + "\n";
  if (!WriteFile(toHost_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr)) {
    End(true);
    report.Kind = THostReport::TKind::Crashed;
    report.Detail = "the host was gone before the load";
    return report;
  }
  ++loads_;
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    const bool open = Drain();
    const bool exited = WaitForSingleObject(process_, open ? 2 : 0) == WAIT_OBJECT_0;
    if (exited) Drain();  // what it wrote before it ended
    std::string answer;
    while (TakeLine(answer) && answer.rfind("fault ", 0) == 0) lastFault_ = answer;
    if (!answer.empty() && answer.rfind("fault ", 0) != 0) {
      lastFault_.clear();
      if (!ParseReport(answer, report)) {
        report.Kind = THostReport::TKind::Broken;
        report.Detail = "an unreadable report: " + answer.substr(0, 200);
      }
      // A host that crashed, or found its heap damaged, is ending itself.
      if (report.Kind != THostReport::TKind::Loaded || !report.HeapValid) End(true);
      return report;
    }
    if (exited || !open) {
      // A closed pipe without a report: the process is on its way out; its exit code says how.
      if (!exited) WaitForSingleObject(process_, 2000);
      DWORD code = 0;
      GetExitCodeProcess(process_, &code);
      End(true);
      // The last fault it noted is what killed it.
      const bool noted = !lastFault_.empty() && ParseReport("crash" + lastFault_.substr(5), report);
      lastFault_.clear();
      report.Kind = THostReport::TKind::Crashed;
      if (!noted) report.Code = code;
      return report;
    }
    if (std::chrono::steady_clock::now() >= end) {
      End(true);
      report.Kind = THostReport::TKind::Hung;
      return report;
    }
  }
}

bool WriteFileIn(const std::wstring& directory, const wchar_t* name, const std::string& bytes) {
  const std::wstring path = directory + L"\\" + name;
  // A process that died holding the file open lets go of it a moment later.
  for (int attempt = 0; attempt < 200; ++attempt) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      const bool ok =
          WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
          written == bytes.size();
      CloseHandle(file);
      return ok;
    }
    Sleep(25);
  }
  return false;
}

std::string ReadFileIn(const std::wstring& directory, const wchar_t* name) {
  HANDLE file = CreateFileW((directory + L"\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  bytes.resize(read);
  CloseHandle(file);
  return bytes;
}

}  // namespace campaign
