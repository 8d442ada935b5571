#include "Campaign.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "Findings.h"
#include "Folders.h"
#include "HostProcess.h"

namespace campaign {

namespace {

void Tally(std::map<std::string, uint64_t>& tally, const std::string& key) {
  ++tally[key];
}

std::string Table(const std::map<std::string, uint64_t>& tally) {
  std::string out;
  for (const auto& [key, count] : tally) out += "  " + std::to_string(count) + "\t" + key + "\n";
  return out;
}

}  // namespace

std::string KindOf(const THostReport& r, bool rtfView) {
  if (r.kind == THostReport::TKind::Crashed) {
    std::string kind = "crash " + Hex(r.code);
    if (!r.access.empty()) kind += " " + r.access;
    if (!r.module.empty()) kind += " in " + r.module;
    if (r.access == "execute") kind += " at " + Hex(r.target);  // the document's bytes, often
    if (!r.detail.empty()) kind += " " + r.detail;
    return kind;
  }
  return rtfView ? DescribeView(r) : DescribeEngine(r);
}

TRunTotals RunCampaign(const TRunOptions& options, const TLaneSettings& laneSettings,
                       const TMutator& mutator) {
  TRunTotals totals;
  TFindingLog log(options.out);
  std::atomic<uint64_t> done{0};
  const unsigned jobs = std::max(1u, options.jobs);
  std::mutex mutex;
  const uint64_t end = options.first + options.count;
  {
    TLane check(laneSettings, Made(options.out + L"\\lanes\\self-test"));
    totals.selfTest = check.SelfTest();
    totals.hostStarts += check.HostStarts();
  }
  const auto start = std::chrono::steady_clock::now();

  const auto work = [&](unsigned number) {
    TLane lane(laneSettings, Made(options.out + L"\\lanes\\" + std::to_wstring(number)));
    // Each lane takes every jobs-th document, so that what a host has loaded before a document
    // is the same from run to run.
    for (uint64_t index = options.first + number; index < end; index += jobs) {
      const TMutant mutant = mutator.Make(options.seed, index);
      const bool withProgram = options.programEvery != 0 && index % options.programEvery == 0;
      const TCheck check = lane.Check(mutant.bytes, withProgram, index);
      const bool disagreement = check.programRan && check.verdict.finding == TFindingClass::Broken;
      if (check.verdict.finding != TFindingClass::None)
        log.Record(index, mutant.bytes, mutant.how, check);
      std::lock_guard lock(mutex);
      Tally(totals.rtfView, KindOf(check.view.report, true));
      if (check.verdict.finding == TFindingClass::Refused)
        Tally(totals.refusals, SignatureOf(check, mutant.bytes));
      if (check.view.report.kind == THostReport::TKind::Loaded && check.viewTime > totals.slowest) {
        totals.slowest = check.viewTime;
        totals.slowestDocument = index;
      }
      Tally(totals.engine, KindOf(check.engine.report, false));
      totals.programRuns += check.programRan;
      totals.programDisagreements += disagreement;
      const uint64_t finished = ++done;
      if (finished % 250 == 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%llu/%llu documents, %.1f per second\n",
                    static_cast<unsigned long long>(finished),
                    static_cast<unsigned long long>(options.count), finished / seconds);
        std::fflush(stdout);
      }
    }
    std::lock_guard lock(mutex);
    totals.hostStarts += lane.HostStarts();
  };
  std::vector<std::thread> lanes;
  for (unsigned j = 0; j < jobs; ++j) lanes.emplace_back(work, j);
  for (std::thread& t : lanes) t.join();

  totals.documents = done;
  totals.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  totals.findings = log.Finish();
  return totals;
}

std::string Summarise(const TRunOptions& options, const TMutator& mutator,
                      const TRunTotals& totals) {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.0f s, %.2f documents per second", totals.seconds,
                totals.seconds > 0 ? totals.documents / totals.seconds : 0.0);
  std::string out = "seed " + std::to_string(options.seed) + ", documents " +
                    std::to_string(options.first) + " to " +
                    std::to_string(options.first + options.count - 1) + ", " +
                    std::to_string(mutator.Seeds().size()) + " seed documents, " +
                    std::to_string(options.jobs) + " lanes\n";
  out += std::to_string(totals.documents) + " documents in " + rate + "; " +
         std::to_string(totals.hostStarts) + " host processes started; " +
         std::to_string(totals.programRuns) + " runs of the real program, " +
         std::to_string(totals.programDisagreements) + " disagreeing with its host\n";
  out += "RtfView's slowest load: " + std::to_string(totals.slowest.count()) + " ms (document " +
         std::to_string(totals.slowestDocument) + ")\n";
  out += "self-test of the hosts: " + (totals.selfTest.empty() ? "passed" : totals.selfTest) + "\n";
  out += "findings:\n";
  for (int c = 1; c < kFindingClassCount; ++c) {
    const auto finding = static_cast<TFindingClass>(c);
    const auto it = totals.findings.find(finding);
    out += "  " + std::to_string(it == totals.findings.end() ? 0 : it->second) + "\t" +
           NameOf(finding) + "\n";
  }
  out += "refused documents, by the guard's verdict or the way the RTF pass was left:\n" +
         Table(totals.refusals);
  out += "RtfView's side:\n" + Table(totals.rtfView);
  out += "bare engine:\n" + Table(totals.engine);
  return out;
}

bool Failed(const TRunOptions& options, const TRunTotals& totals) {
  for (const auto& [finding, count] : totals.findings)
    if (count > 0 && (finding == TFindingClass::Broken || options.failOn.count(finding)))
      return true;
  const auto rtf = totals.engine.find("rtf");
  return !totals.selfTest.empty() || totals.documents != options.count ||
         rtf == totals.engine.end() || rtf->second == 0 || totals.programDisagreements > 0;
}

}  // namespace campaign
