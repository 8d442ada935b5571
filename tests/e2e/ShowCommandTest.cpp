// The start-up show command decides the main window's first state: maximised for 3, minimised
// for 7, the stored normal state for any other value or when none is given. Each state is seen
// once here, in the built program.
#include <optional>

#include <gtest/gtest.h>

#include "Encodings.h"
#include "ProgramTest.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

enum class WindowState { Normal, Maximised, Minimised };

const char* Name(WindowState state) {
  switch (state) {
    case WindowState::Normal:
      return "normal";
    case WindowState::Maximised:
      return "maximised";
    case WindowState::Minimised:
      return "minimised";
  }
  return "?";
}

WindowState StateOf(HWND window) {
  if (IsIconic(window)) return WindowState::Minimised;
  if (IsZoomed(window)) return WindowState::Maximised;
  return WindowState::Normal;
}

struct ShowCase {
  const char* Name;
  std::optional<WORD> ShowCommand;
  WindowState Expected;
};

// Failures name the row.
void PrintTo(const ShowCase& c, std::ostream* out) {
  *out << c.Name;
}

class ShowCommandTest : public ProgramTest, public testing::WithParamInterface<ShowCase> {};

TEST_P(ShowCommandTest, DecidesTheFirstWindowState) {
  const ShowCase& c = GetParam();
  WriteDocument("{\\rtf1 Shown.}");
  Start({.ShowCommand = c.ShowCommand});
  const HWND form = WaitForMainWindow();
  ASSERT_TRUE(form);
  EXPECT_TRUE(WaitUntil([&] { return StateOf(form) == c.Expected; }))
      << "got " << Name(StateOf(form)) << ", expected " << Name(c.Expected);
  EXPECT_TRUE(IsWindowVisible(form));
  // Whatever the state, the main window carries the program's only taskbar button, "Form1".
  EXPECT_EQ(Utf8(WindowText(form)), "Form1");
  EXPECT_EQ(Describe(GetWindow(form, GW_OWNER)), "none");
  EXPECT_EQ(ExStyle(form) & WS_EX_TOOLWINDOW, 0u);
  for (HWND window : TopLevelWindows(Program().Id())) {
    if (window != form) {
      EXPECT_FALSE(IsWindowVisible(window)) << Describe(window);
    }
  }
  if (c.Expected == WindowState::Normal) {
    const SIZE client = ClientSize(form);
    EXPECT_EQ(client.cx, 484);
    EXPECT_EQ(client.cy, 375);
  }
  CloseAndExpectExitCode(0);
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, ShowCommandTest,
    // One row per state: which show command gives which state is a table of the unit tests
    // (FormStylesTest).
    testing::Values(ShowCase{"None", std::nullopt, WindowState::Normal},
                    ShowCase{"ShowMaximized3", SW_SHOWMAXIMIZED, WindowState::Maximised},
                    ShowCase{"ShowMinNoActive7", SW_SHOWMINNOACTIVE, WindowState::Minimised}),
    [](const testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace e2e
