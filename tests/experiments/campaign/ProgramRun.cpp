#include "ProgramRun.h"

#include <cstdio>

#include <windows.h>

#include "HostProcess.h"
#include "RunningProgram.h"
#include "WindowQuery.h"

namespace campaign {

namespace {

// The program started in the directory, watched until it shows its window (answering any box
// before it), then closed; or until it ends or the deadline passes.
TProgramOutcome Watch(const std::wstring& executable, const std::wstring& directory,
                      std::chrono::milliseconds deadline) {
  TProgramOutcome outcome;
  e2e::RunningProgram program({.Executable = executable, .WorkingDirectory = directory});
  if (!program.Started()) return outcome;
  const auto end = std::chrono::steady_clock::now() + deadline;
  HWND form = nullptr;
  for (;;) {
    if (program.HasExited()) {
      outcome.Kind = TProgramOutcome::TKind::Crashed;
      outcome.ExitCode = program.WaitForExit(std::chrono::milliseconds(0)).value_or(0);
      return outcome;
    }
    if (HWND box = e2e::FindTopLevel(program.Id(), L"#32770", true)) {
      outcome.Box += e2e::WindowText(GetDlgItem(box, 0xFFFF));
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      Sleep(50);
    } else if ((form = e2e::FindTopLevel(program.Id(), L"TForm1", true))) {
      const auto editors = e2e::Children(form, L"TplRichEdit");
      if (editors.size() == 1 && e2e::Answers(editors[0], std::chrono::seconds(1))) {
        outcome.Text = e2e::WindowText(editors[0]);
        break;
      }
    }
    if (std::chrono::steady_clock::now() >= end) {
      outcome.Kind = TProgramOutcome::TKind::Hung;
      return outcome;  // the program is ended with its RunningProgram
    }
    Sleep(5);
  }
  PostMessageW(form, WM_CLOSE, 0, 0);
  const auto code = program.WaitForExit(deadline);
  if (!code) {
    outcome.Kind = TProgramOutcome::TKind::Hung;
  } else {
    outcome.ExitCode = *code;
    outcome.Kind = *code == 0 ? TProgramOutcome::TKind::Shown : TProgramOutcome::TKind::Crashed;
  }
  return outcome;
}

}  // namespace

TProgramOutcome RunProgramOn(const std::wstring& executable, const std::wstring& directory,
                             const std::string& document, std::chrono::milliseconds deadline) {
  CreateDirectoryW(directory.c_str(), nullptr);
  if (!WriteFileIn(directory, L"RichText.RTF", document)) return {};
  return Watch(executable, directory, deadline);
}

std::string Describe(const TProgramOutcome& outcome) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(outcome.ExitCode));
  switch (outcome.Kind) {
    case TProgramOutcome::TKind::Shown:
      return "shown, " + std::to_string(outcome.Text.size()) + " characters, exit 0";
    case TProgramOutcome::TKind::Crashed:
      return std::string("ended with ") + code;
    case TProgramOutcome::TKind::Hung:
      return "no window within the deadline";
    case TProgramOutcome::TKind::Broken:
      break;
  }
  return "could not be started";
}

}  // namespace campaign
