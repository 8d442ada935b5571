#include "ProgramRun.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <vector>

#include "ChildProcess.h"
#include "ProcessCounters.h"
#include "Unicode.h"

namespace bench {

namespace {

using TClock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(10);
// A program busy loading answers a message only once the load is done; a send gives up after
// this and is tried again.
constexpr UINT kSendTimeoutMs = 500;

[[nodiscard]] std::wstring ClassName(HWND window) {
  wchar_t name[128] = L"";
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return name;
}

[[nodiscard]] bool IsRichEditClass(std::wstring name) {
  for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
  return name.find(L"richedit") != std::wstring::npos;
}

// The visible windows of a process that a run waits for.
struct TWindows {
  HWND Main = nullptr;    // a top-level window, one holding a rich-edit control if there is one
  HWND Editor = nullptr;  // that control (RtfView's "TplRichEdit", a "RichEdit20W" elsewhere)
  HWND Box = nullptr;     // a message box ("#32770")
};

struct TSearch {
  DWORD ProcessId;
  TWindows Found;
};

BOOL CALLBACK FindRichEdit(HWND child, LPARAM found) {
  if (!IsRichEditClass(ClassName(child))) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

BOOL CALLBACK InspectTopLevel(HWND window, LPARAM cookie) {
  auto& search = *reinterpret_cast<TSearch*>(cookie);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search.ProcessId || !IsWindowVisible(window)) return TRUE;
  if (ClassName(window) == L"#32770") {
    search.Found.Box = window;
    return TRUE;
  }
  HWND editor = nullptr;
  EnumChildWindows(window, &FindRichEdit, reinterpret_cast<LPARAM>(&editor));
  if (editor || !search.Found.Editor) search.Found.Main = window;
  if (editor) search.Found.Editor = editor;
  return TRUE;
}

[[nodiscard]] TWindows FindWindows(DWORD processId) {
  TSearch search{processId, {}};
  EnumWindows(&InspectTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

BOOL CALLBACK AppendStaticText(HWND child, LPARAM cookie) {
  if (_wcsicmp(ClassName(child).c_str(), L"Static") != 0) return TRUE;
  wchar_t line[1024] = L"";
  GetWindowTextW(child, line, static_cast<int>(std::size(line)));
  auto& text = *reinterpret_cast<std::wstring*>(cookie);
  if (line[0] != 0) text += (text.empty() ? L"" : L" ") + std::wstring(line);
  return TRUE;
}

// The texts of a message box's static controls, for a failure report.
[[nodiscard]] std::string BoxText(HWND box) {
  std::wstring text;
  EnumChildWindows(box, &AppendStaticText, reinterpret_cast<LPARAM>(&text));
  return vcl::ToUtf8(text);
}

[[nodiscard]] std::optional<int64_t> TextLength(HWND editor) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(editor, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &length))
    return std::nullopt;
  return static_cast<int64_t>(length);
}

// The program started on the document, with the command line that it is given; ended when this
// goes, if it is still there.
[[nodiscard]] tests::TChildProcess Start(const TProgram& program, const TDocument& document) {
  const auto wide = [](std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); };
  std::wstring arguments;
  if (program.Arguments == TArguments::FloorFormat) arguments = wide(FormatName(document.LoadedAs));
  if (program.Arguments == TArguments::DocumentPath) arguments = L"\"" + document.Path + L"\"";
  return tests::TChildProcess({.Executable = program.Executable,
                               .Arguments = arguments,
                               .WorkingDirectory = document.Directory});
}

[[nodiscard]] std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(value));
  return text;
}

// Polls step() until it gives a verdict: an empty text when the state is reached, a failure
// text when it cannot be; nothing means wait on.
template <class Step>
[[nodiscard]] std::string WaitFor(const tests::TChildProcess& child, TClock::time_point deadline,
                                  Step&& step, const std::string& what) {
  for (;;) {
    if (const auto verdict = step()) return *verdict;
    if (const auto code = child.WaitForExit({}))
      return "exited with code " + Hex(*code) + " " + what;
    if (TClock::now() >= deadline) return "timed out " + what;
    Sleep(static_cast<DWORD>(kPollInterval.count()));
  }
}

}  // namespace

TRunResult MeasureRun(const TProgram& program, const TDocument& document,
                      const TRunSettings& settings) {
  TRunResult result;
  const auto start = TClock::now();
  const tests::TChildProcess child = Start(program, document);
  if (!child.Started()) {
    result.Failure = "cannot start, error " + std::to_string(child.StartError());
    return result;
  }
  TMemorySampler sampler(child.Process(), settings.MemorySampleInterval);
  const auto deadline =
      start + (program.Deadline.count() > 0 ? std::min(program.Deadline, settings.Deadline)
                                            : settings.Deadline);
  const bool missing = document.Recipe.Format == TDocumentFormat::Missing;
  const int64_t expected = missing ? 0 : document.TextLength;
  HWND box = nullptr;
  double firstAnswer = 0;  // when the length last answered was first answered
  std::string boxText;     // of the last error box seen
  bool answered = false;   // whether an editor in a visible window ever answered
  bool sawEditor = false;  // whether a visible window with an editor was there

  // Loaded: a visible window whose editor holds the whole document. For the missing document an
  // error box comes first; the time is taken when it shows, then it is dismissed.
  const auto shown = [&]() -> std::optional<std::string> {
    const TWindows windows = FindWindows(child.Id());
    if (windows.Box) {
      if (!missing) return "showed an error box: " + BoxText(windows.Box);
      if (box == nullptr) {
        result.Milliseconds =
            std::chrono::duration<double, std::milli>(TClock::now() - start).count();
      }
      // Pressed again on every poll while a box is there: the first press may come before the
      // box takes input, and a second box may follow the first.
      if (box != windows.Box) boxText = BoxText(windows.Box);
      box = windows.Box;
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return std::nullopt;
    }
    // Once the box is gone the document stays missing: the window is all there is to wait for.
    if (missing && box && windows.Main) return std::string();
    if (!windows.Editor) return std::nullopt;
    sawEditor = true;
    const auto length = TextLength(windows.Editor);
    if (!length) return std::nullopt;
    answered = true;
    const double now = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
    const bool stable = !program.ExactText && *length != 0 && *length == result.TextLength;
    result.TextLength = *length;
    if (stable) {
      result.Milliseconds = firstAnswer;
      return std::string();
    }
    firstAnswer = now;
    if (*length != expected) return std::nullopt;
    result.Milliseconds = now;
    return std::string();
  };
  result.Failure = WaitFor(child, deadline, shown, "before showing the document");
  if (!result.Completed()) {
    if (!boxText.empty()) result.Failure += " (after an error box: " + boxText + ")";
    if (!answered) {
      result.Failure +=
          sawEditor ? " (its editor was busy throughout)" : " (no visible window with an editor)";
    }
    if (answered) {
      result.Failure += " (text length " + std::to_string(result.TextLength) + ", expected " +
                        std::to_string(expected) + ")";
    }
    return result;
  }

  if (settings.Idle.count() > 0) {
    Sleep(static_cast<DWORD>(settings.IdleSettle.count()));
    const double cpuBefore = ThreadTimesMilliseconds(child.Id());
    Sleep(static_cast<DWORD>(settings.Idle.count()));
    result.IdleCpuMilliseconds = ThreadTimesMilliseconds(child.Id()) - cpuBefore;
  }
  if (const auto code = child.WaitForExit({})) {
    result.Failure = "exited with code " + Hex(*code) + " while idle";
    return result;
  }
  const TMemoryReading peak = sampler.Stop();
  result.PeakPrivateBytes = peak.PrivateBytes;
  result.PeakWorkingSetBytes = peak.PeakWorkingSet;
  return result;
}

}  // namespace bench
