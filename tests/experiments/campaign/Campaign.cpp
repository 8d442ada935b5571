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
  if (r.Kind == THostReport::TKind::Crashed) {
    std::string kind = "crash " + Hex(r.Code);
    if (!r.Access.empty()) kind += " " + r.Access;
    if (!r.Module.empty()) kind += " in " + r.Module;
    if (r.Access == "execute") kind += " at " + Hex(r.Target);  // the document's bytes, often
    if (!r.Detail.empty()) kind += " " + r.Detail;
    return kind;
  }
  return rtfView ? DescribeView(r) : DescribeEngine(r);
}

unsigned RunLanes(const TLaneSettings& settings, const std::wstring& out, unsigned jobs,
                  uint64_t first, uint64_t end, const TLaneWork& work) {
  jobs = std::max(1u, jobs);
  std::atomic<uint64_t> done{0};
  std::atomic<unsigned> starts{0};
  const auto start = std::chrono::steady_clock::now();
  const auto lanes = [&](unsigned number) {
    TLane lane(settings, Made(out + L"\\lanes\\" + std::to_wstring(number)));
    for (uint64_t index = first + number; index < end; index += jobs) {
      work(lane, index);
      const uint64_t finished = ++done;
      if (finished % 250 == 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%llu/%llu documents, %.1f per second\n",
                    static_cast<unsigned long long>(finished),
                    static_cast<unsigned long long>(end - first), finished / seconds);
        std::fflush(stdout);
      }
    }
    starts += lane.HostStarts();
  };
  std::vector<std::thread> threads;
  for (unsigned j = 0; j < jobs; ++j) threads.emplace_back(lanes, j);
  for (std::thread& t : threads) t.join();
  return starts;
}

TRunTotals RunCampaign(const TRunOptions& options, const TLaneSettings& laneSettings,
                       const TMutator& mutator) {
  TRunTotals totals;
  TFindingLog log(options.Out);
  std::mutex mutex;
  {
    TLane check(laneSettings, Made(options.Out + L"\\lanes\\self-test"));
    totals.SelfTest = check.SelfTest();
    totals.HostStarts += check.HostStarts();
  }
  const auto start = std::chrono::steady_clock::now();
  const auto each = [&](TLane& lane, uint64_t index) {
    const TMutant mutant = mutator.Make(options.Seed, index);
    const bool withProgram = options.ProgramEvery != 0 && index % options.ProgramEvery == 0;
    const TCheck check = lane.Check(mutant.Bytes, withProgram, index);
    const bool disagreement = check.ProgramRan && check.Verdict.Finding == TFindingClass::Broken;
    if (check.Verdict.Finding != TFindingClass::None)
      log.Record(index, mutant.Bytes, mutant.How, check);
    std::lock_guard lock(mutex);
    ++totals.Documents;
    Tally(totals.RtfView, KindOf(check.View.Report, true));
    if (check.Verdict.Finding == TFindingClass::Refused)
      Tally(totals.Refusals, SignatureOf(check, mutant.Bytes));
    if (check.View.Report.Kind == THostReport::TKind::Loaded && check.viewTime > totals.Slowest) {
      totals.Slowest = check.viewTime;
      totals.SlowestDocument = index;
    }
    Tally(totals.Engine, KindOf(check.Engine.Report, false));
    totals.ProgramRuns += check.ProgramRan;
    totals.ProgramDisagreements += disagreement;
  };
  totals.HostStarts += RunLanes(laneSettings, options.Out, options.Jobs, options.First,
                                options.First + options.Count, each);
  totals.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  totals.Findings = log.Finish();
  return totals;
}

std::string Summarise(const TRunOptions& options, const TMutator& mutator,
                      const TRunTotals& totals) {
  char rate[64];
  std::snprintf(rate, sizeof rate, "%.0f s, %.2f documents per second", totals.Seconds,
                totals.Seconds > 0 ? totals.Documents / totals.Seconds : 0.0);
  std::string out = "seed " + std::to_string(options.Seed) + ", documents " +
                    std::to_string(options.First) + " to " +
                    std::to_string(options.First + options.Count - 1) + ", " +
                    std::to_string(mutator.Seeds().size()) + " seed documents, " +
                    std::to_string(options.Jobs) + " lanes\n";
  out += std::to_string(totals.Documents) + " documents in " + rate + "; " +
         std::to_string(totals.HostStarts) + " host processes started; " +
         std::to_string(totals.ProgramRuns) + " runs of the real program, " +
         std::to_string(totals.ProgramDisagreements) + " disagreeing with its host\n";
  out += "RtfView's slowest load: " + std::to_string(totals.Slowest.count()) + " ms (document " +
         std::to_string(totals.SlowestDocument) + ")\n";
  out += "self-test of the hosts: " + (totals.SelfTest.empty() ? "passed" : totals.SelfTest) + "\n";
  out += "findings:\n";
  for (int c = 1; c < kFindingClassCount; ++c) {
    const auto finding = static_cast<TFindingClass>(c);
    const auto it = totals.Findings.find(finding);
    out += "  " + std::to_string(it == totals.Findings.end() ? 0 : it->second) + "\t" +
           NameOf(finding) + "\n";
  }
  out += "refused documents, by the guard's verdict or the way the RTF pass was left:\n" +
         Table(totals.Refusals);
  out += "RtfView's side:\n" + Table(totals.RtfView);
  out += "bare engine:\n" + Table(totals.Engine);
  return out;
}

bool Failed(const TRunOptions& options, const TRunTotals& totals) {
  for (const auto& [finding, count] : totals.Findings)
    if (count > 0 && (finding == TFindingClass::Broken || options.FailOn.count(finding)))
      return true;
  const auto rtf = totals.Engine.find("rtf");
  return !totals.SelfTest.empty() || totals.Documents != options.Count ||
         rtf == totals.Engine.end() || rtf->second == 0 || totals.ProgramDisagreements > 0;
}

}  // namespace campaign
