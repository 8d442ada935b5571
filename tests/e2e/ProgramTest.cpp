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
        sight.MainWindow = FindTopLevel(id, L"TForm1", true);
        sight.Box = FindTopLevel(id, L"#32770", true);
        return sight.MainWindow || sight.Box || program_->HasExited();
      },
      kStartTimeout);
  if (!sight.MainWindow && !sight.Box) {
    ADD_FAILURE() << (seen ? "the program ended with exit code " +
                                 DescribeExitCode(program_->WaitForExit({}))
                           : std::string("the program is running but shows no window"))
                  << " instead of showing its main window or a message box";
  }
  return sight;
}

HWND ProgramTest::WaitForMainWindow() {
  const FirstSight sight = WaitForMainWindowOrBox();
  if (sight.Box) {
    const ErrorBox box = ReadErrorBox(sight.Box);
    ADD_FAILURE() << "a message box came instead of the main window: caption \""
                  << Utf8(box.Caption) << "\", text \"" << Utf8(box.Text) << "\"";
    return nullptr;
  }
  return sight.MainWindow;
}

ErrorBox ProgramTest::WaitForErrorBox() {
  const FirstSight sight = WaitForMainWindowOrBox();
  if (!sight.Box) {
    if (sight.MainWindow) ADD_FAILURE() << "the main window came without a message box first";
    return {};
  }
  NoteStep("reading the message box");
  return ReadErrorBox(sight.Box);
}

MainWindowParts ProgramTest::PartsOf(HWND form) {
  MainWindowParts parts;
  parts.Form = form;
  if (!form) return parts;
  if (auto panels = Children(form, L"TPanel"); panels.size() == 1) parts.Panel = panels[0];
  if (parts.Panel)
    if (auto buttons = Children(parts.Panel, L"TButton"); buttons.size() == 1)
      parts.Button = buttons[0];
  if (auto editors = Children(form, L"TplRichEdit"); editors.size() == 1) parts.Editor = editors[0];
  return parts;
}

MainWindowParts ProgramTest::WaitForParts() {
  const MainWindowParts parts = PartsOf(WaitForMainWindow());
  if (parts.Form) {
    EXPECT_TRUE(parts.Panel) << "the main window has no single TPanel child; it has "
                             << DescribeChildren(parts.Form);
    if (parts.Panel) {
      EXPECT_TRUE(parts.Button) << "the panel has no single TButton child; it has "
                                << DescribeChildren(parts.Panel);
    }
    EXPECT_TRUE(parts.Editor) << "the main window has no single TplRichEdit child; it has "
                              << DescribeChildren(parts.Form);
  }
  return parts;
}

MainWindowParts ProgramTest::StartInForeground(const ByteString& document) {
  WriteDocument(document);
  Start();
  const MainWindowParts parts = WaitForParts();
  if (!parts.Button) return parts;
  const DWORD thread = Program().MainThreadId();
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.Button; }))
      << "first focus: got " << Describe(FocusOf(thread)) << ", expected "
      << Describe(parts.Button);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == parts.Form; }))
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
