// The keyboard: the first focus is on Button1, Tab and Shift+Tab move it between the button and
// the editor, Space on the button changes nothing, and Alt+F4 closes the program.
#include <gtest/gtest.h>

#include "Encodings.h"
#include "Input.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

using KeyboardTest = ProgramTest;

TEST_F(KeyboardTest, FocusStartsOnTheButtonAndTabMovesItThroughTheTabOrder) {
  const MainWindowParts parts = StartInForeground("{\\rtf1 Keyboard.}");
  ASSERT_TRUE(parts.Button && parts.Editor);
  ASSERT_FALSE(HasFailure());

  struct TabCase {
    const char* Keys;
    std::initializer_list<WORD> Chord;
    HWND Expected;
  };
  const TabCase cases[] = {
      {"Tab", {VK_TAB}, parts.Editor},
      {"Tab", {VK_TAB}, parts.Button},
      {"Shift+Tab", {VK_SHIFT, VK_TAB}, parts.Editor},
      {"Shift+Tab", {VK_SHIFT, VK_TAB}, parts.Button},
      {"Space", {VK_SPACE}, parts.Button},  // the button does nothing when pressed
  };
  int step = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << ++step << ": " << c.Keys);
    PressChord(c.Chord);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(Program().MainThreadId()) == c.Expected; }))
        << "focus: got " << Describe(FocusOf(Program().MainThreadId())) << ", expected "
        << Describe(c.Expected);
  }
  EXPECT_EQ(Utf8(EditorText(parts.Editor)), "Keyboard.") << "the keys changed the document";
  EXPECT_TRUE(IsWindowVisible(parts.Form));
  CloseAndExpectExitCode(0);
}

TEST_F(KeyboardTest, AltF4ClosesWithExitCodeZero) {
  const MainWindowParts parts = StartInForeground("{\\rtf1 Keyboard.}");
  ASSERT_TRUE(parts.Form);
  ASSERT_FALSE(HasFailure());
  PressChord({VK_MENU, VK_F4});
  ExpectExitCode(0, "Alt+F4");
}

}  // namespace
}  // namespace e2e
