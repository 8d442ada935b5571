// Runs every test of the folder it lies in, one test per process as ctest does, so that a test
// that crashes its program or hangs costs only itself. Started by run-tests.cmd:
//   RunTests.exe [GoogleTest filter]
// It lists each program's tests (those of test-programs.txt), runs each test with its output sent
// to a file, prints a line for each, and ends with one line "N passed, N failed". Each failure's
// output is kept in results\failed\, the reason of each skip in results\skipped.txt, the last
// line also in results\summary.txt. Exit code 0 when no test failed, else 1.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "FileTree.h"
#include "GtestOutput.h"
#include "TestFolder.h"
#include "Unicode.h"

namespace {

// Far beyond what any test takes; the end-to-end tests report a stuck step after 90 s.
constexpr DWORD kTestTimeoutMs = 150'000;

std::optional<std::string> ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string content;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return content;
}

bool WriteWholeFile(const std::wstring& path, const std::string& content, bool append = false) {
  HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, 0, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == content.size();
}

// The outcome of one process: its exit code, or none if it was ended at the timeout.
struct ProcessEnd {
  std::optional<DWORD> ExitCode;
  DWORD StartError = 0;  // CreateProcessW's error; the process did not run
};

// Runs the command line with its standard output and error going to the file, in the folder,
// and waits for its end. The process and whatever it starts share a job that is ended with
// them, so that a program under test left behind by a crashed test does not outlive it.
ProcessEnd RunToFile(std::wstring commandLine, const std::wstring& outputPath,
                     const std::wstring& folder) {
  SECURITY_ATTRIBUTES inheritable{.nLength = sizeof inheritable, .bInheritHandle = TRUE};
  HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr);
  if (output == INVALID_HANDLE_VALUE) return {.StartError = GetLastError()};
  STARTUPINFOW startup{.cb = sizeof startup,
                       .dwFlags = STARTF_USESTDHANDLES,
                       .hStdInput = input,
                       .hStdOutput = output,
                       .hStdError = output};
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                     folder.c_str(), &startup, &process);
  const DWORD startError = started ? 0 : GetLastError();
  CloseHandle(output);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (!started) return {.StartError = startError};

  // A job may be refused (a system without nested jobs, when this runner is in one already);
  // then only the process itself is ended at the timeout.
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, process.hProcess)) {
      CloseHandle(job);
      job = nullptr;
    }
  }
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);

  ProcessEnd end;
  if (WaitForSingleObject(process.hProcess, kTestTimeoutMs) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    end.ExitCode = code;
  } else {
    TerminateProcess(process.hProcess, 0xDEAD);
    WaitForSingleObject(process.hProcess, 10'000);
  }
  CloseHandle(process.hProcess);
  if (job) CloseHandle(job);  // ends what the test left running
  return end;
}

std::string DescribeEnd(const ProcessEnd& end) {
  if (end.StartError) return "could not be started, error " + std::to_string(end.StartError);
  if (!end.ExitCode) return "did not end within " + std::to_string(kTestTimeoutMs / 1000) + " s";
  char text[64];
  std::snprintf(text, sizeof text, "ended with exit code %lu (0x%08lX)",
                static_cast<unsigned long>(*end.ExitCode),
                static_cast<unsigned long>(*end.ExitCode));
  return text;
}

class Runner {
 public:
  explicit Runner(std::string filter)
      : folder_(tests::FolderPath()),
        results_(folder_ + L"\\results"),
        filter_(std::move(filter)) {}

  int Run() {
    tests::RemoveTree(results_);
    CreateDirectoryW(results_.c_str(), nullptr);
    CreateDirectoryW((results_ + L"\\failed").c_str(), nullptr);
    const std::optional<std::string> list = ReadWholeFile(folder_ + L"\\test-programs.txt");
    if (!list) {
      Fail("test-programs.txt", "", "the folder has no test-programs.txt");
    } else {
      for (const std::string& program : ProgramsOf(*list)) RunProgram(program);
    }
    if (skipped_ > 0)
      std::printf("%d skipped; the reasons are in results\\skipped.txt\n", skipped_);
    const std::string summary = runner::Summary(passed_, failed_);
    WriteWholeFile(results_ + L"\\summary.txt", summary + "\r\n");
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    return failed_ == 0 ? 0 : 1;
  }

 private:
  static std::vector<std::string> ProgramsOf(const std::string& list) {
    std::vector<std::string> programs;
    size_t start = 0;
    while (start < list.size()) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos) end = list.size();
      std::string line = list.substr(start, end - start);
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      if (!line.empty()) programs.push_back(line);
      start = end + 1;
    }
    return programs;
  }

  std::wstring CommandLine(const std::string& program, const std::string& arguments) const {
    return L"\"" + folder_ + L"\\" + vcl::FromUtf8(program) + L"\" " + vcl::FromUtf8(arguments);
  }

  void RunProgram(const std::string& program) {
    const std::wstring listingPath = results_ + L"\\listing.txt";
    std::string listArguments = "--gtest_list_tests";
    if (!filter_.empty()) listArguments += " --gtest_filter=" + filter_;
    const ProcessEnd listed = RunToFile(CommandLine(program, listArguments), listingPath, folder_);
    const std::string listing = ReadWholeFile(listingPath).value_or("");
    DeleteFileW(listingPath.c_str());
    if (!listed.ExitCode || *listed.ExitCode != 0) {
      Fail(program, "", "listing its tests " + DescribeEnd(listed) + "\n" + listing);
      return;
    }
    for (const std::string& test : runner::ListedTests(listing)) RunTest(program, test);
  }

  void RunTest(const std::string& program, const std::string& test) {
    const std::wstring outputPath = results_ + L"\\running.txt";
    const ProcessEnd end = RunToFile(
        CommandLine(program, "--gtest_filter=" + test + " --gtest_color=no"), outputPath, folder_);
    std::string output = ReadWholeFile(outputPath).value_or("");
    DeleteFileW(outputPath.c_str());
    runner::TestResult result{runner::Outcome::Failed, DescribeEnd(end)};
    if (end.ExitCode) {
      result = runner::ResultOf(test, *end.ExitCode, output);
      if (result.Outcome == runner::Outcome::Failed && result.Why.empty())
        result.Why = DescribeEnd(end);
    }
    switch (result.Outcome) {
      case runner::Outcome::Passed:
        ++passed_;
        std::printf("passed   %s %s\n", program.c_str(), test.c_str());
        break;
      case runner::Outcome::Skipped:
        ++skipped_;
        std::printf("skipped  %s %s: %s\n", program.c_str(), test.c_str(), result.Why.c_str());
        WriteWholeFile(results_ + L"\\skipped.txt",
                       program + " " + test + ": " + result.Why + "\r\n", true);
        break;
      case runner::Outcome::Failed:
        Fail(program, test, output + "\n--- " + program + " " + result.Why + "\n");
        break;
    }
    std::fflush(stdout);
  }

  void Fail(const std::string& program, const std::string& test, const std::string& report) {
    ++failed_;
    const std::string file = runner::ReportFileName(program, test.empty() ? "listing" : test);
    WriteWholeFile(results_ + L"\\failed\\" + vcl::FromUtf8(file), report);
    std::printf("FAILED   %s %s: see results\\failed\\%s\n", program.c_str(), test.c_str(),
                file.c_str());
  }

  std::wstring folder_;
  std::wstring results_;
  std::string filter_;
  int passed_ = 0;
  int failed_ = 0;
  int skipped_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // A program that crashes ends at once with its exception's code, which its test reports,
  // instead of showing the system's crash dialog, which would wait for a person. The test
  // programs, and the programs they start, inherit this error mode.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  return Runner(argc > 1 ? vcl::ToUtf8(argv[1]) : std::string()).Run();
}
