// What a GoogleTest program prints, read by the folder's test runner: the names that
// --gtest_list_tests lists, and what one test's run came to. Pure functions of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner {

// The full names ("Suite.Test", "Prefix/Suite.Test/Row") in the order listed, without the
// disabled ones, which a run does not start.
[[nodiscard]] std::vector<std::string> ListedTests(std::string_view listing);

enum class Outcome { Passed, Skipped, Failed };

struct TestResult {
  Outcome Outcome = Outcome::Failed;
  // For a skip, its reason; for a failure that the exit code does not show, how the program
  // ended ("ended with code 0 without ...").
  std::string Why;
};

// What a run of the program with --gtest_filter=<test> came to, from its exit code and its
// output. A run that ended with code 0 but does not say that the test passed or was skipped
// (the program crashed after it, say, or ran nothing) has failed.
[[nodiscard]] TestResult ResultOf(std::string_view test, unsigned long exitCode,
                                  std::string_view output);

// The file name of the test's report: the program's name without ".exe", then the test's, each
// "/" (which a file name cannot hold, and a test name can) as "-".
[[nodiscard]] std::string ReportFileName(std::string_view program, std::string_view test);

// The last line of a run: "N passed, N failed".
[[nodiscard]] std::string Summary(int passed, int failed);

}  // namespace runner
