#include "GtestOutput.h"

namespace runner {
namespace {

// The text's lines, without their line ends (LF or CR LF).
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The line without the comment that a listing adds to a parameterised or typed test
// ("  # GetParam() = ...") and without the spaces around it.
std::string_view WithoutComment(std::string_view line) {
  if (const size_t comment = line.find("  #"); comment != std::string_view::npos)
    line = line.substr(0, comment);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

bool IsDisabled(std::string_view suite, std::string_view test) {
  const auto disabled = [](std::string_view name) {
    // Of a suite "Prefix/DISABLED_Suite" too.
    const size_t part = name.rfind('/');
    return name.substr(part == std::string_view::npos ? 0 : part + 1).starts_with("DISABLED_");
  };
  return disabled(suite) || test.starts_with("DISABLED_");
}

// GoogleTest's line for a test's end: "[  SKIPPED ] Suite.Test (3 ms)", or without the time.
bool HasEndLine(const std::vector<std::string_view>& lines, std::string_view tag,
                std::string_view test) {
  for (std::string_view line : lines) {
    if (!line.starts_with(tag)) continue;
    line.remove_prefix(tag.size());
    if (line.starts_with(test) && (line.size() == test.size() || line[test.size()] == ' '))
      return true;
  }
  return false;
}

// The message of the first skip: the lines after "<file>:<line>: Skipped" up to the next line
// that GoogleTest starts with "[", joined by spaces.
std::string SkipReason(const std::vector<std::string_view>& lines) {
  std::string reason;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].ends_with(": Skipped")) continue;
    for (size_t j = i + 1; j < lines.size() && !lines[j].starts_with("["); ++j) {
      if (lines[j].empty()) continue;
      if (!reason.empty()) reason += ' ';
      reason += lines[j];
    }
    break;
  }
  return reason.empty() ? "no reason given" : reason;
}

}  // namespace

std::vector<std::string> ListedTests(std::string_view listing) {
  std::vector<std::string> tests;
  std::string suite;  // with its final "."
  for (const std::string_view line : Lines(listing)) {
    const std::string_view name = WithoutComment(line);
    if (name.empty()) continue;
    if (line.starts_with("  ")) {
      if (!suite.empty() && !IsDisabled(suite, name)) tests.push_back(suite + std::string(name));
    } else {
      // A suite's line ends in "."; anything else is not part of the listing.
      suite = name.ends_with('.') ? std::string(name) : std::string();
    }
  }
  return tests;
}

TestResult ResultOf(std::string_view test, unsigned long exitCode, std::string_view output) {
  if (exitCode != 0) return {Outcome::Failed, {}};
  const std::vector<std::string_view> lines = Lines(output);
  if (HasEndLine(lines, "[  SKIPPED ] ", test)) return {Outcome::Skipped, SkipReason(lines)};
  if (HasEndLine(lines, "[       OK ] ", test)) return {Outcome::Passed, {}};
  return {Outcome::Failed, "ended with code 0 without reporting the test's end"};
}

std::string ReportFileName(std::string_view program, std::string_view test) {
  std::string name(program);
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  name += '.';
  for (const char c : test) name += c == '/' ? '-' : c;
  return name + ".txt";
}

std::string Summary(int passed, int failed) {
  return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
}

}  // namespace runner
