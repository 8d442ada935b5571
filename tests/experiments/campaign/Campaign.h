// A campaign run: documents first..first+count-1 of a seed, made by the mutator, checked by
// several lanes at once, each finding recorded, and the tallies written to summary.txt.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "Lane.h"
#include "Mutations.h"

namespace campaign {

struct TRunOptions {
  uint64_t Seed = 1;
  uint64_t First = 0;
  uint64_t Count = 100;
  unsigned Jobs = 1;
  std::wstring Out;
  // Every this many documents (by number), also the real program, whose text must be the
  // program host's: the host is only worth what it shows of the program. 0: never.
  uint64_t ProgramEvery = 0;
  // Classes whose findings fail the run.
  std::set<TFindingClass> FailOn;
};

struct TRunTotals {
  uint64_t Documents = 0;
  double Seconds = 0;
  unsigned HostStarts = 0;
  uint64_t ProgramRuns = 0;
  uint64_t ProgramDisagreements = 0;     // the real program showed other text than its host
  std::string SelfTest;                  // empty when the hosts reported their self-test crashes
  std::chrono::milliseconds Slowest{0};  // RtfView's slowest load that ended
  uint64_t SlowestDocument = 0;
  std::map<TFindingClass, uint64_t> Findings;
  std::map<std::string, uint64_t> Refusals;  // refused documents, by SignatureOf
  std::map<std::string, uint64_t> RtfView;   // how RtfView's side ended, by kind
  std::map<std::string, uint64_t> Engine;    // how the bare engine ended, by kind
};

// Documents first..end-1 shared among jobs lanes, each lane with its own hosts in a folder
// under out and taking every jobs-th number, so that what a host has loaded before a document
// is the same from run to run; the progress goes to the console. Returns how many host
// processes the lanes started. work is called from the lanes' threads at once.
using TLaneWork = std::function<void(TLane& lane, uint64_t index)>;
unsigned RunLanes(const TLaneSettings& settings, const std::wstring& out, unsigned jobs,
                  uint64_t first, uint64_t end, const TLaneWork& work);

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
