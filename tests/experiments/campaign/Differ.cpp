#include "Differ.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>

#include "Findings.h"
#include "Folders.h"
#include "HostProcess.h"

namespace campaign {

namespace {

std::string ClassKey(const TDifferenceRow& row) {
  return row.Side.empty() ? NameOf(row.Class)
                          : std::string(NameOf(row.Class)) + " (" + row.Side + ")";
}

std::string Shown(const TShown& shown, bool rtfView) {
  return KindOf(shown.Report, rtfView) + ", " + std::to_string(shown.Text.size()) + " characters";
}

// A tab-separated field: the tabs and line ends of a reason turned into spaces.
std::string Field(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

TDifferTotals RunDiffer(const std::vector<TSeed>& documents, const TRunOptions& options,
                        const TLaneSettings& laneSettings) {
  TDifferTotals totals;
  TFindingLog log(options.Out);
  {
    TLane check(laneSettings, Made(options.Out + L"\\lanes\\self-test"));
    totals.SelfTest = check.SelfTest();
    totals.HostStarts += check.HostStarts();
  }
  std::vector<std::string> rows(documents.size());
  std::mutex mutex;
  const auto start = std::chrono::steady_clock::now();
  const auto each = [&](TLane& lane, uint64_t index) {
    const TSeed& document = documents[index];
    const bool withProgram = options.ProgramEvery != 0 && index % options.ProgramEvery == 0;
    const TCheck check = lane.Check(document.Bytes, withProgram, index);
    if (check.Verdict.Finding != TFindingClass::None)
      log.Record(index, document.Bytes, document.Name, check);
    const TDifferenceRow row = Classify(check.View, check.Engine);
    const std::string excerpt = DifferenceExcerpt(check.View.Text, check.Engine.Text);
    const std::string view = Shown(check.View, true);
    const std::string engine = Shown(check.Engine, false);
    std::lock_guard lock(mutex);
    ++totals.Documents;
    ++totals.Classes[ClassKey(row)];
    const bool rtfViewFailed =
        (row.Class == TDifference::Crash || row.Class == TDifference::Hang) && row.Side != "engine";
    totals.Failed |=
        rtfViewFailed || row.Class == TDifference::Refused || row.Class == TDifference::Broken;
    rows[index] = Field(document.Name) + "\t" + NameOf(row.Class) + "\t" + row.Side + "\t" +
                  Field(view) + "\t" + Field(engine) + "\t" + Field(excerpt) + "\t" +
                  Field(check.Notes) + "\n";
    if (row.Class != TDifference::Same)
      totals.Notable.push_back(document.Name + ": " + ClassKey(row) + "; RtfView " + view +
                               "; engine " + engine +
                               (excerpt.empty() ? "" : "; texts part " + excerpt) + check.Notes);
  };
  totals.HostStarts += RunLanes(laneSettings, options.Out, options.Jobs, 0, documents.size(), each);
  totals.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  (void)log.Finish();
  std::string table = "file\tclass\tside\tRtfView\tengine\twhere the texts part\tnotes\n";
  for (const std::string& row : rows) table += row;
  (void)WriteFileIn(options.Out, L"differential.tsv", table);
  std::sort(totals.Notable.begin(), totals.Notable.end());
  return totals;
}

std::string SummariseDiffer(const TDifferTotals& totals) {
  char rate[96];
  std::snprintf(rate, sizeof rate, "%llu documents in %.0f s; %u host processes started\n",
                static_cast<unsigned long long>(totals.Documents), totals.Seconds,
                totals.HostStarts);
  std::string out = rate;
  out += "self-test of the hosts: " + (totals.SelfTest.empty() ? "passed" : totals.SelfTest) + "\n";
  out += "classes:\n";
  for (const auto& [name, count] : totals.Classes)
    out += "  " + std::to_string(count) + "\t" + name + "\n";
  out += "documents not shown the same:\n";
  for (const std::string& line : totals.Notable) out += "  " + line + "\n";
  return out;
}

bool DifferFailed(const TDifferTotals& totals) {
  return totals.Failed || !totals.SelfTest.empty();
}

}  // namespace campaign
