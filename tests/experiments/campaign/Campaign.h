// A campaign run: documents first..first+count-1 of a seed, made by the mutator, checked by
// several lanes at once, each finding recorded, and the tallies written to summary.txt.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "Lane.h"
#include "Mutations.h"

namespace campaign {

struct TRunOptions {
  uint64_t seed = 1;
  uint64_t first = 0;
  uint64_t count = 100;
  unsigned jobs = 1;
  std::wstring out;
  // Every this many documents (by number), also the real program, whose text must be the
  // program host's: the host is only worth what it shows of the program. 0: never.
  uint64_t programEvery = 0;
  // Classes whose findings fail the run.
  std::set<TFindingClass> failOn;
};

struct TRunTotals {
  uint64_t documents = 0;
  double seconds = 0;
  unsigned hostStarts = 0;
  uint64_t programRuns = 0;
  uint64_t programDisagreements = 0;     // the real program showed other text than its host
  std::string selfTest;                  // empty when the hosts reported their self-test crashes
  std::chrono::milliseconds slowest{0};  // RtfView's slowest load that ended
  uint64_t slowestDocument = 0;
  std::map<TFindingClass, uint64_t> findings;
  std::map<std::string, uint64_t> refusals;  // refused documents, by SignatureOf
  std::map<std::string, uint64_t> rtfView;   // how RtfView's side ended, by kind
  std::map<std::string, uint64_t> engine;    // how the bare engine ended, by kind
};

[[nodiscard]] TRunTotals RunCampaign(const TRunOptions& options, const TLaneSettings& lane,
                                     const TMutator& mutator);

// The tallies as text, for the console and summary.txt.
[[nodiscard]] std::string Summarise(const TRunOptions& options, const TMutator& mutator,
                                    const TRunTotals& totals);

// Whether the run failed: findings of a class in failOn, a broken tool, a host that
// disagrees with the real program, or a run in which the engine never showed RTF.
[[nodiscard]] bool Failed(const TRunOptions& options, const TRunTotals& totals);

// "crash C0000005 execute in riched20.dll": a report's kind without its addresses.
[[nodiscard]] std::string KindOf(const THostReport& report, bool rtfView);

}  // namespace campaign
