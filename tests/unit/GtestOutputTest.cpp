// The folder's test runner reads GoogleTest's own output: the listing of a program's tests and
// the output of one test's run. Rows of real output, as GoogleTest 1.12 prints it.
#include "GtestOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnumName.h"

namespace runner {
// Failures name the outcome.
void PrintTo(Outcome outcome, std::ostream* out) {
  static const tests::TNamed<Outcome> kNames[] = {
      {Outcome::Passed, "passed"}, {Outcome::Skipped, "skipped"}, {Outcome::Failed, "failed"}};
  *out << tests::EnumName(outcome, kNames);
}
}  // namespace runner

namespace {

using runner::Outcome;

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) out += (out.empty() ? "" : " | ") + name;
  return out;
}

TEST(GtestOutput, ListingGivesEveryEnabledTestByItsFullName) {
  const struct {
    const char* Name;
    const char* Listing;
    const char* Tests;  // joined by " | "
  } cases[] = {
      {"plain suites", "RtfGuard.\n  WineLimits\n  FormatLimits\nErrorText.\n  Title\n",
       "RtfGuard.WineLimits | RtfGuard.FormatLimits | ErrorText.Title"},
      {"CR LF line ends", "A.\r\n  One\r\n  Two\r\n", "A.One | A.Two"},
      {"parameterised, with comments",
       "Document/HostileDocumentTest.\n"
       "  LeavesTheProgramWorking/Empty  # GetParam() = Empty\n"
       "  LeavesTheProgramWorking/RtfCutAt12  # GetParam() = RtfCutAt12\n",
       "Document/HostileDocumentTest.LeavesTheProgramWorking/Empty | "
       "Document/HostileDocumentTest.LeavesTheProgramWorking/RtfCutAt12"},
      {"typed suite with a comment", "Typed/0.  # TypeParam = int\n  Works\n", "Typed/0.Works"},
      {"disabled tests and suites left out",
       "A.\n  DISABLED_Slow\n  Fast\nDISABLED_B.\n  Any\nP/DISABLED_C.\n  Any\n", "A.Fast"},
      {"lines before the listing ignored", "Note: Google Test filter = A.*\n  stray\nA.\n  One\n",
       "A.One"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Joined(runner::ListedTests(c.Listing)), c.Tests) << c.Name;
}

TEST(GtestOutput, RunOfOneTestIsPassedSkippedOrFailed) {
  const std::string passed =
      "Note: Google Test filter = A.One\n[==========] Running 1 test from 1 test suite.\n"
      "[ RUN      ] A.One\n[       OK ] A.One (12 ms)\n[  PASSED  ] 1 test.\n";
  const std::string skipped =
      "[ RUN      ] A.One\r\nZ:\\src\\ATest.cpp:40: Skipped\r\nneeds Wine: the Unix shell\r\n"
      "makes the fixture\r\n\r\n[  SKIPPED ] A.One (0 ms)\r\n[  PASSED  ] 0 tests.\r\n"
      "[  SKIPPED ] 1 test, listed below:\r\n[  SKIPPED ] A.One\r\n";
  const std::string skippedSilently =
      "[ RUN      ] A.One\nx.cpp:3: Skipped\n\n[  SKIPPED ] A.One (0 ms)\n";
  const std::string failed =
      "[ RUN      ] A.One\nx.cpp:9: Failure\nExpected equality\n[  FAILED  ] A.One (3 ms)\n";
  const struct {
    const char* Name;
    const char* Test;
    unsigned long ExitCode;
    std::string Output;
    Outcome Outcome;
    const char* Why;
  } cases[] = {
      {"passed", "A.One", 0, passed, Outcome::Passed, ""},
      {"skipped, the reason over two lines", "A.One", 0, skipped, Outcome::Skipped,
       "needs Wine: the Unix shell makes the fixture"},
      {"skipped without a reason", "A.One", 0, skippedSilently, Outcome::Skipped,
       "no reason given"},
      {"failed", "A.One", 1, failed, Outcome::Failed, ""},
      {"crashed after passing", "A.One", 0xC0000005, passed, Outcome::Failed, ""},
      {"code 0, but nothing ran", "A.One", 0, "[  PASSED  ] 0 tests.\n", Outcome::Failed,
       "ended with code 0 without reporting the test's end"},
      {"code 0, another test's end", "A.On", 0, passed, Outcome::Failed,
       "ended with code 0 without reporting the test's end"},
      {"the end line without the time", "A.One", 0, "[       OK ] A.One\n", Outcome::Passed, ""},
  };
  for (const auto& c : cases) {
    const runner::TestResult result = runner::ResultOf(c.Test, c.ExitCode, c.Output);
    EXPECT_EQ(result.Outcome, c.Outcome) << c.Name;
    EXPECT_EQ(result.Why, c.Why) << c.Name;
  }
}

TEST(GtestOutput, ReportFileNamesHoldNoSlash) {
  EXPECT_EQ(runner::ReportFileName("e2e_tests.exe", "Document/DocumentTest.IsShown/Utf8WithMark"),
            "e2e_tests.Document-DocumentTest.IsShown-Utf8WithMark.txt");
  EXPECT_EQ(runner::ReportFileName("unit_tests", "A.One"), "unit_tests.A.One.txt");
  EXPECT_EQ(runner::Summary(141, 2), "141 passed, 2 failed");
}

}  // namespace
