#include "HostSide.h"
#include "BareStream.h"
#include "MessagePump.h"

#include <string>
#include <vector>

namespace campaign {

namespace {

HANDLE output = INVALID_HANDLE_VALUE;

void WriteLine(const std::string& line) {
  const std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Formats without the heap: after a fault it may be the heap that is broken.
void AppendHex(char*& at, uint32_t value) {
  for (int shift = 28; shift >= 0; shift -= 4) *at++ = "0123456789ABCDEF"[(value >> shift) & 15];
}
void AppendText(char*& at, const char* text) {
  while (*text) *at++ = *text++;
}

// "<head> code=... at=... [access=... target=...] [module=...]" for the exception, formatted
// without the heap: after a fault it may be the heap that is broken.
size_t FormatFault(const char* head, const EXCEPTION_RECORD& e, char* line, size_t size) {
  char* at = line;
  AppendText(at, head);
  AppendText(at, " code=");
  AppendHex(at, e.ExceptionCode);
  AppendText(at, " at=");
  AppendHex(at, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.ExceptionAddress)));
  if (e.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && e.NumberParameters >= 2) {
    const ULONG_PTR kind = e.ExceptionInformation[0];
    AppendText(at, kind == 0 ? " access=read" : kind == 1 ? " access=write" : " access=execute");
    AppendText(at, " target=");
    AppendHex(at, static_cast<uint32_t>(e.ExceptionInformation[1]));
  }
  HMODULE module = nullptr;
  char name[MAX_PATH] = "";
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCSTR>(e.ExceptionAddress), &module) &&
      GetModuleFileNameA(module, name, MAX_PATH)) {
    const char* leaf = name;
    for (const char* p = name; *p; ++p)
      if (*p == '\\' || *p == '/') leaf = p + 1;
    AppendText(at, " module=");
    for (const char* p = leaf; *p && at < line + size - 2; ++p)
      *at++ = (*p == ' ' || *p == '%') ? '_' : *p;
  }
  *at++ = '\n';
  return static_cast<size_t>(at - line);
}

void WriteFault(const char* head, const EXCEPTION_RECORD& e) {
  char line[512];
  const size_t length = FormatFault(head, e, line, sizeof line);
  DWORD written = 0;
  WriteFile(output, line, static_cast<DWORD>(length), &written, nullptr);
}

bool IsFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case 0xC0000374:  // heap corruption
    case 0xC0000409:  // stack buffer overrun
      return true;
    default:
      return false;
  }
}

// Every fault, as it happens: a fault that smashes the stack can leave the system unable to
// find any handler, and the process then ends without the report below. The campaign keeps the
// last of these lines for such a death, and ignores them when a report follows.
// On a stack that is nearly used up only a short fixed note is written (its "access" says so):
// the full one would fault again.
LONG WINAPI NoteFault(EXCEPTION_POINTERS* info) {
  if (!IsFault(info->ExceptionRecord->ExceptionCode)) return EXCEPTION_CONTINUE_SEARCH;
  const char here = 0;
  MEMORY_BASIC_INFORMATION stack{};
  const ptrdiff_t room = VirtualQuery(&here, &stack, sizeof stack) == sizeof stack
                             ? &here - static_cast<const char*>(stack.AllocationBase)
                             : 0;
  if (room > 64 * 1024) {
    WriteFault("fault", *info->ExceptionRecord);
  } else if (room > 4 * 1024) {
    static const char kNote[] = "fault code=C00000FD access=stack-exhausted\n";
    DWORD written = 0;
    WriteFile(output, kNote, sizeof kNote - 1, &written, nullptr);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

// An unhandled fault: its report goes out on the pipe, then the process ends at once, without
// the system's debugger (which under Wine would take seconds to print a backtrace).
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  WriteFault("crash", *info->ExceptionRecord);
  TerminateProcess(GetCurrentProcess(), info->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The next line of standard input without its line break; false at the end of input.
bool ReadCommand(std::string& line) {
  line.clear();
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    char c = 0;
    DWORD read = 0;
    if (!ReadFile(input, &c, 1, &read, nullptr) || read == 0) return !line.empty();
    if (c == '\n') return true;
    if (c != '\r') line += c;
  }
}

void WriteWholeFile(const wchar_t* name, const void* data, size_t size) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
}

// Writes through a null pointer that the compiler cannot see through.
DWORD CALLBACK FaultingCallback(DWORD_PTR cookie, LPBYTE, LONG, LONG*) {
  *reinterpret_cast<volatile int*>(cookie) = 1;
  return 0;
}

// Runs a step; an exception out of it makes the report a broken one.
THostReport Step(const char* what, const std::function<THostReport()>& step) {
  try {
    return step();
  } catch (...) {
    THostReport report;
    report.Detail = std::string("an exception left the ") + what;
    return report;
  }
}

THostReport StreamOutRtf(HWND richEdit) {
  THostReport report;
  report.Detail = "no control";
  if (!richEdit) return report;
  const std::string rtf = experiments::StreamOut(richEdit, SF_RTF);
  WriteWholeFile(kShownRtfFile, rtf.data(), rtf.size());
  report.Kind = THostReport::TKind::Loaded;
  report.Length = static_cast<int32_t>(rtf.size());
  return report;
}

}  // namespace

int RunHostLoop(const THostActions& actions) {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(&ReportCrash);
  // Windows XP and later; the program's headers are held to Windows 2000.
  using TAddHandler = PVOID(WINAPI*)(ULONG, PVECTORED_EXCEPTION_HANDLER);
  if (const auto add = reinterpret_cast<TAddHandler>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "AddVectoredExceptionHandler"))))
    add(1, &NoteFault);
  for (std::string command; ReadCommand(command);) {
    if (command == "quit") break;
    THostReport report;
    if (command == "load") {
      report = Step("load", actions.Load);
      if (report.Kind == THostReport::TKind::Loaded) report.HeapValid = HeapsAreValid();
    } else if (command == "rtf") {
      report = Step("RTF writer", [&] { return StreamOutRtf(actions.Control()); });
    } else if (command == "close") {
      report = Step("close", [&] {
        actions.Close();
        tests::PumpMessages();
        THostReport closed;
        closed.Kind = THostReport::TKind::Loaded;
        closed.HeapValid = HeapsAreValid();
        return closed;
      });
    } else if (command == "selftest") {
      actions.FaultIn(&FaultingCallback);
      report.Detail = "the fault did not end the host";
    } else {
      report.Detail = "unknown command";
    }
    WriteLine(FormatReport(report));
    if (!report.HeapValid) break;
  }
  // Ending the process at once spares the teardown of what the loads left behind.
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

void StreamInFaulting(HWND richEdit, EDITSTREAMCALLBACK callback) {
  EDITSTREAM stream{0, 0, callback};
  SendMessageW(richEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void ShowQuietly(HWND window) {
  SetWindowPos(window, HWND_BOTTOM, 1300, 600, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(window);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void SaveText(HWND richEdit, THostReport& report) {
  const int length = GetWindowTextLengthW(richEdit);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(richEdit, text.data(), length + 1);
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  report.Length = static_cast<int32_t>(text.size());
  WriteWholeFile(kShownTextFile, text.data(), text.size() * sizeof(wchar_t));
}

bool HeapsAreValid() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
  for (DWORD i = 0; i < count && i < heaps.size(); ++i)
    if (!HeapValidate(heaps[i], 0, nullptr)) return false;
  return true;
}

}  // namespace campaign
