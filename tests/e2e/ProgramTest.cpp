#include "ProgramTest.h"

#include "Encodings.h"
#include "Paths.h"
#include "Wait.h"
#include "Watchdog.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

std::wstring CurrentTestLabel() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::wstring label;
  for (const char* c = test->test_suite_name(); *c; ++c) label += static_cast<wchar_t>(*c);
  label += L'.';
  for (const char* c = test->name(); *c; ++c) label += static_cast<wchar_t>(*c);
  return label;
}

}  // namespace

ProgramTest::ProgramTest() {
  dir_.emplace(CurrentTestLabel());
}

RunningProgram& ProgramTest::Start(LaunchOptions options) {
  if (options.Executable.empty()) options.Executable = ProgramPath();
  if (options.WorkingDirectory.empty()) options.WorkingDirectory = Dir().Path();
  NoteStep("starting the program");
  program_.reset();
  program_.emplace(options);
  WatchProgram(program_->Process(), program_->Id());
  return *program_;
}

ProgramTest::FirstSight ProgramTest::WaitForMainWindowOrBox() {
  FirstSight sight;
  if (!program_ || !program_->Started()) {
    ADD_FAILURE() << "the program was not started";
    return sight;
  }
  NoteStep("waiting for the main window or a message box");
  const DWORD id = program_->Id();
  const bool seen = WaitUntil(
      [&] {
        sight.mainWindow = FindTopLevel(id, L"TForm1", true);
        sight.box = FindTopLevel(id, L"#32770", true);
        return sight.mainWindow || sight.box || program_->HasExited();
      },
      kStartTimeout);
  if (!sight.mainWindow && !sight.box) {
    ADD_FAILURE() << (seen ? "the program ended with exit code " +
                                 DescribeExitCode(program_->WaitForExit({}))
                           : std::string("the program is running but shows no window"))
                  << " instead of showing its main window or a message box";
  }
  return sight;
}

HWND ProgramTest::WaitForMainWindow() {
  const FirstSight sight = WaitForMainWindowOrBox();
  if (sight.box) {
    const ErrorBox box = ReadErrorBox(sight.box);
    ADD_FAILURE() << "a message box came instead of the main window: caption \""
                  << Utf8(box.caption) << "\", text \"" << Utf8(box.text) << "\"";
    return nullptr;
  }
  return sight.mainWindow;
}

ErrorBox ProgramTest::WaitForErrorBox() {
  const FirstSight sight = WaitForMainWindowOrBox();
  if (!sight.box) {
    if (sight.mainWindow) ADD_FAILURE() << "the main window came without a message box first";
    return {};
  }
  NoteStep("reading the message box");
  return ReadErrorBox(sight.box);
}

MainWindowParts ProgramTest::PartsOf(HWND form) {
  MainWindowParts parts;
  parts.form = form;
  if (!form) return parts;
  if (auto panels = Children(form, L"TPanel"); panels.size() == 1) parts.panel = panels[0];
  if (parts.panel)
    if (auto buttons = Children(parts.panel, L"TButton"); buttons.size() == 1)
      parts.button = buttons[0];
  if (auto editors = Children(form, L"TplRichEdit"); editors.size() == 1) parts.editor = editors[0];
  return parts;
}

MainWindowParts ProgramTest::WaitForParts() {
  const MainWindowParts parts = PartsOf(WaitForMainWindow());
  if (parts.form) {
    EXPECT_TRUE(parts.panel) << "the main window has no single TPanel child; it has "
                             << DescribeChildren(parts.form);
    if (parts.panel) {
      EXPECT_TRUE(parts.button) << "the panel has no single TButton child; it has "
                                << DescribeChildren(parts.panel);
    }
    EXPECT_TRUE(parts.editor) << "the main window has no single TplRichEdit child; it has "
                              << DescribeChildren(parts.form);
  }
  return parts;
}

MainWindowParts ProgramTest::StartInForeground(const Bytes& document) {
  WriteDocument(document);
  Start();
  const MainWindowParts parts = WaitForParts();
  if (!parts.button) return parts;
  const DWORD thread = Program().MainThreadId();
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.button; }))
      << "first focus: got " << Describe(FocusOf(thread)) << ", expected "
      << Describe(parts.button);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == parts.form; }))
      << "foreground: got " << Describe(GetForegroundWindow());
  return parts;
}

void ProgramTest::CloseAndExpectExitCode(DWORD expected) {
  if (HWND form = FindTopLevel(Program().Id(), L"TForm1", false))
    PostMessageW(form, WM_CLOSE, 0, 0);
  else
    ADD_FAILURE() << "no main window to close";
  ExpectExitCode(expected, "WM_CLOSE to the main window");
}

void ProgramTest::ExpectExitCode(DWORD expected, const char* after) {
  NoteStep("waiting for the program to end");
  const std::optional<DWORD> code = Program().WaitForExit(kStartTimeout);
  EXPECT_EQ(DescribeExitCode(code), DescribeExitCode(expected)) << "exit code after " << after;
}

}  // namespace e2e
