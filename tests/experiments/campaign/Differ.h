// The differential run: every document of a collection, unmutated, through RtfView's loading
// and through a bare RICHEDIT20W window (the campaign's hosts and lanes), each classified
// (Differential.h). Writes to the output folder:
//   differential.tsv      one row per document: file, class, side, what each side showed
//                          (how it ended and its text's length), where the texts part
//   differential.txt      the counts per class, and one line per document that is not "same"
//   findings/...          the campaign's record of every finding (Findings.h)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Campaign.h"
#include "Differential.h"
#include "Seeds.h"

namespace campaign {

struct TDifferTotals {
  uint64_t Documents = 0;
  double Seconds = 0;
  unsigned HostStarts = 0;
  std::string SelfTest;
  std::map<std::string, uint64_t> Classes;  // "crash (engine)", "same", ...
  std::vector<std::string> Notable;         // the lines of the documents that are not "same"
  bool Failed = false;                      // RtfView crashed, hung or refused, or the tool broke
};

[[nodiscard]] TDifferTotals RunDiffer(const std::vector<TSeed>& documents,
                                      const TRunOptions& options, const TLaneSettings& lane);

[[nodiscard]] std::string SummariseDiffer(const TDifferTotals& totals);

// Whether the run failed: RtfView crashed, hung or refused a document that the engine shows,
// or the tool broke.
[[nodiscard]] bool DifferFailed(const TDifferTotals& totals);

}  // namespace campaign
