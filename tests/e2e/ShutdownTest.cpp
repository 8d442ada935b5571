// Ending the program: a close request and a log-off both end the process with exit code 0,
// without a question, also while a box of the program is open.
#include <gtest/gtest.h>

#include "ProgramTest.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

using ShutdownTest = ProgramTest;

TEST_F(ShutdownTest, CloseRequestEndsTheProcessWithCodeZero) {
  WriteDocument("{\\rtf1 Closing.}");
  Start();
  ASSERT_TRUE(WaitForMainWindow());
  CloseAndExpectExitCode(0);
}

// Asks the window whether the session may end, then tells it that it ends, as Windows does
// with every top-level window at log-off.
void LogOff(RunningProgram& program, HWND window) {
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 10'000, &answer))
      << "no answer to WM_QUERYENDSESSION";
  EXPECT_NE(answer, 0u) << "the program objects to the log-off";
  EXPECT_FALSE(program.HasExited()) << "the program ended before the log-off was confirmed";

  // The program may end while this message is still being handled, so its answer is not read.
  SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10'000,
                      &answer);
}

TEST_F(ShutdownTest, LogOffIsNotOpposedAndEndsTheProcessWithCodeZero) {
  WriteDocument("{\\rtf1 Logging off.}");
  Start();
  const HWND form = WaitForMainWindow();
  ASSERT_TRUE(form);
  LogOff(Program(), form);
  ExpectExitCode(0, "WM_ENDSESSION");
}

// The start-up box is open, in a message loop of its own: the end of the session ends that loop
// and then the program's.
TEST_F(ShutdownTest, LogOffWhileTheStartUpBoxShowsEndsTheProcessWithCodeZero) {
  Start();  // no document: the box comes first
  const ErrorBox box = WaitForErrorBox();
  ASSERT_TRUE(box.Window);
  const HWND application = FindTopLevel(Program().Id(), L"TApplication", false);
  ASSERT_TRUE(application);
  LogOff(Program(), application);
  ExpectExitCode(0, "WM_ENDSESSION while the box showed");
}

}  // namespace
}  // namespace e2e
