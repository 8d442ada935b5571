// Ending the program: a close request and a log-off both end the process with exit code 0,
// without a question.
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

TEST_F(ShutdownTest, LogOffIsNotOpposedAndEndsTheProcessWithCodeZero) {
  WriteDocument("{\\rtf1 Logging off.}");
  Start();
  const HWND form = WaitForMainWindow();
  ASSERT_TRUE(form);

  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutW(form, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                  10'000, &answer))
      << "no answer to WM_QUERYENDSESSION";
  EXPECT_NE(answer, 0u) << "the program objects to the log-off";
  EXPECT_FALSE(Program().HasExited()) << "the program ended before the log-off was confirmed";

  // The program may end while this message is still being handled, so its answer is not read.
  SendMessageTimeoutW(form, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10'000,
                      &answer);
  ExpectExitCode(0, "WM_ENDSESSION");
}

}  // namespace
}  // namespace e2e
