// The end of the session: the program never objects, and once the end is confirmed it leaves
// the message loop with exit code 0, after the window procedure that got the message has
// returned; never from inside it, where the shutdown would free the window's own object.
#include <cstdlib>

#include <gtest/gtest.h>

#include "Application.h"
#include "Forms.h"

namespace {

// Set while the message is handled: a process that ends then fails the test with code 3
// (ending with 0, it would pass unnoticed).
bool endingInsideTheHandler = false;

void FailIfEndedInsideTheHandler() {
  if (endingInsideTheHandler) std::_Exit(3);
}

TEST(EndSession, EndsTheLoopWithCodeZeroOnceTheWindowProcedureHasReturned) {
  std::atexit(&FailIfEndedInsideTheHandler);
  vcl::TForm form(nullptr);
  form.HandleNeeded();
  const struct {
    const char* Name;
    HWND Window;
  } cases[] = {
      {"the form", form.Handle()},
      {"the application window", vcl::Application->Handle()},
  };
  for (const auto& c : cases) {
    EXPECT_NE(SendMessageW(c.Window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0)
        << c.Name << ": objects to the end of the session";
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        << c.Name << ": asked, not yet told, and already leaving";

    SendMessageW(c.Window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        << c.Name << ": the end was called off, and the program leaves";

    endingInsideTheHandler = true;
    SendMessageW(c.Window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    endingInsideTheHandler = false;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        << c.Name << ": no quit message after the end of the session";
    EXPECT_EQ(msg.wParam, 0u) << c.Name << ": exit code";
  }
}

}  // namespace
