// The one fixture of the end-to-end tests: a fresh working directory, the program started there,
// and the ways to wait for what it shows. Whatever the test's outcome, the program it started
// does not outlive it.
#pragma once

#include <list>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "ErrorBox.h"
#include "RunningProgram.h"
#include "WorkDirectory.h"

namespace e2e {

inline constexpr wchar_t kDocumentName[] = L"RichText.RTF";

struct MainWindowParts {
  HWND Form = nullptr;
  HWND Panel = nullptr;
  HWND Button = nullptr;
  HWND Editor = nullptr;
};

class ProgramTest : public testing::Test {
 protected:
  ProgramTest();

  [[nodiscard]] WorkDirectory& Dir() { return *dir_; }
  void WriteDocument(const ByteString& content) { Dir().WriteFile(kDocumentName, content); }
  // Another directory for this test (for a copy of the executable, say), removed with Dir().
  [[nodiscard]] WorkDirectory& NewDirectory(std::wstring_view label) {
    return others_.emplace_back(label);
  }

  // Starts the program; the executable defaults to RtfView.exe and the working directory to Dir().
  RunningProgram& Start(LaunchOptions options = {});
  [[nodiscard]] RunningProgram& Program() { return *program_; }

  // What the program shows first: its main window, or a message box before it. Fails the test
  // (and gives nulls) if the program ends or shows neither in time.
  struct FirstSight {
    HWND MainWindow = nullptr;
    HWND Box = nullptr;
  };
  [[nodiscard]] FirstSight WaitForMainWindowOrBox();
  // The main window once visible; a message box first is a failure.
  [[nodiscard]] HWND WaitForMainWindow();
  // A message box that must come before the main window.
  [[nodiscard]] ErrorBox WaitForErrorBox();

  // The panel, the button and the editor inside the main window; nulls for what is missing.
  [[nodiscard]] static MainWindowParts PartsOf(HWND form);
  // Waits for the main window and its parts, all present.
  [[nodiscard]] MainWindowParts WaitForParts();

  // Starts the program on the document and waits until its window is in the foreground with the
  // keyboard focus on Button1, as after every start-up: where keys and clicks begin.
  [[nodiscard]] MainWindowParts StartInForeground(const ByteString& document);

  // Asks the main window to close (WM_CLOSE) and expects the process to end with the code.
  void CloseAndExpectExitCode(DWORD expected);
  // Expects the process to end by itself with the code.
  void ExpectExitCode(DWORD expected, const char* after);

 private:
  std::optional<WorkDirectory> dir_;
  std::list<WorkDirectory> others_;
  std::optional<RunningProgram> program_;  // after the directories: ends before they go
};

}  // namespace e2e
