// A document that cannot be opened: the error box (the application title as caption, the full
// path and the system's reason as text, the error icon) comes before the main window, which then
// opens, enabled, with an empty editor whose scroll bars are shown and disabled. The title follows
// the executable's file name, so copies under other names show other captions.
#include <memory>

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "RemoteIcons.h"
#include "SystemText.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

enum class Obstacle {
  Missing,              // no document in the working directory
  MissingButBesideExe,  // none in the working directory, one beside (a copy of) the executable
  HeldOpenForWriting,   // another process has it open with write access
};

struct OpenErrorCase {
  const char* Name;
  Obstacle Obstacle;
  DWORD ExpectedError;
  const wchar_t* CopyAs;  // run a copy of the executable by that name; null: the built one
  const char* Caption;
};

// Failures name the row.
void PrintTo(const OpenErrorCase& c, std::ostream* out) {
  *out << c.Name;
}

// A handle of the test's own, closed however the test ends.
struct FileCloser {
  void operator()(HANDLE file) const { CloseHandle(file); }
};
using FileHandle = std::unique_ptr<void, FileCloser>;

class OpenErrorTest : public ProgramTest, public testing::WithParamInterface<OpenErrorCase> {};

TEST_P(OpenErrorTest, IsReportedThenTheWindowOpensEmpty) {
  const OpenErrorCase& c = GetParam();
  LaunchOptions options;
  if (c.CopyAs) {
    WorkDirectory& exeDir = NewDirectory(L"exe-dir");
    exeDir.CopyFileIn(ProgramPath(), c.CopyAs);
    options.Executable = exeDir.PathOf(c.CopyAs);
    if (c.Obstacle == Obstacle::MissingButBesideExe)
      exeDir.WriteFile(kDocumentName, "{\\rtf1 Beside the executable.}");
  }
  FileHandle writer;
  switch (c.Obstacle) {
    case Obstacle::Missing:
    case Obstacle::MissingButBesideExe:
      break;
    case Obstacle::HeldOpenForWriting:
      WriteDocument("{\\rtf1 Held open.}");
      writer.reset(CreateFileW(Dir().PathOf(kDocumentName).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr));
      ASSERT_NE(writer.get(), INVALID_HANDLE_VALUE);
      break;
  }
  const std::wstring documentPath = Dir().PathOf(kDocumentName);
  const DWORD error = OpenErrorOf(documentPath);
  ASSERT_EQ(error, c.ExpectedError) << "the test's own open of the document";

  Start(options);
  const ErrorBox box = WaitForErrorBox();
  const HWND application = FindTopLevel(Program().Id(), L"TApplication", false);
  if (box.Window) {
    EXPECT_EQ(Utf8(box.Caption), c.Caption);
    EXPECT_EQ(Utf8(box.Text), Utf8(OpenFailureText(documentPath, error)));
    EXPECT_EQ(box.ButtonCount, 1);
    EXPECT_TRUE(box.HasOkButton);
    EXPECT_EQ(BoxIconName(Program().Process(), box.Window), "error");
    // Shown while no window of the program is active: owned by the application's window, which
    // it disables while it shows.
    EXPECT_EQ(Describe(box.Owner), Describe(application)) << "owner of the box";
    EXPECT_FALSE(IsWindowEnabled(application)) << "the application window while the box shows";
    EXPECT_FALSE(FindTopLevel(Program().Id(), L"TForm1", true))
        << "the main window shows before the box is dismissed";
    PressOk(box);
  }

  const MainWindowParts parts = WaitForParts();
  if (parts.Form) {
    EXPECT_TRUE(IsWindowEnabled(application)) << "the application window after the box";
    EXPECT_TRUE(IsWindowEnabled(parts.Form)) << "the main window after the box";
  }
  if (parts.Editor) {
    EXPECT_EQ(Utf8(EditorText(parts.Editor)), "");
    const ScrollBars bars = ReadScrollBars(Program().Process(), parts.Editor);
    EXPECT_EQ(Describe(bars.Horizontal), "shown, disabled") << "horizontal scroll bar";
    EXPECT_EQ(Describe(bars.Vertical), "shown, disabled") << "vertical scroll bar";
  }
  CloseAndExpectExitCode(0);
}

INSTANTIATE_TEST_SUITE_P(
    Document, OpenErrorTest,
    testing::Values(OpenErrorCase{"Missing", Obstacle::Missing, ERROR_FILE_NOT_FOUND, nullptr,
                                  "Rtfview"},
                    OpenErrorCase{"MissingButBesideTheExecutable", Obstacle::MissingButBesideExe,
                                  ERROR_FILE_NOT_FOUND, L"RtfView.exe", "Rtfview"},
                    OpenErrorCase{"HeldOpenForWriting", Obstacle::HeldOpenForWriting,
                                  ERROR_SHARING_VIOLATION, nullptr, "Rtfview"},
                    // The title: the file name cut before its first ".", every letter but the
                    // first in lower case
                    OpenErrorCase{"MissingWithTheExecutableNamedInCapitals", Obstacle::Missing,
                                  ERROR_FILE_NOT_FOUND, L"NOTES.EXE", "Notes"},
                    OpenErrorCase{"MissingWithTheExecutableNamedWithTwoDots", Obstacle::Missing,
                                  ERROR_FILE_NOT_FOUND, L"my.tool.exe", "my"},
                    // in every script
                    OpenErrorCase{"MissingWithTheExecutableNamedInAccentedCapitals",
                                  Obstacle::Missing, ERROR_FILE_NOT_FOUND, L"NOTÉS.EXE", "Notés"},
                    OpenErrorCase{"MissingWithTheExecutableNamedInGreekCapitals", Obstacle::Missing,
                                  ERROR_FILE_NOT_FOUND, L"ΑΒΓΔ.EXE", "Αβγδ"}),
    [](const testing::TestParamInfo<OpenErrorCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace e2e
