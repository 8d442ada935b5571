// The bench's report: per document, each program's time, the ratios of RtfView's time to the
// floor's and the peer's taken round by round, peak memory, idle processor time, and whether
// RtfView meets its targets. Written as a Markdown table, and as data for a plot.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Results.h"

namespace bench {

struct TReportSetup {
  std::string Subject = "RtfView";
  std::string Floor = "floor";
  std::string Peer = "peer";
  // The RTF document cut short: its floor streams the same bytes as plain text, and RtfView may
  // take longer by this factor (it must first find out that the RTF does not load).
  std::string CutShortDocument = "rtf-5mb-cut";
  double TimeLimit = 1.10;
  double CutShortTimeLimit = 1.5;
  double MemoryAllowanceBytes = 4.0 * 1024 * 1024;
  // Processor times come in clock ticks: a difference below one tick is no difference.
  double IdleResolutionMs = 10;
  std::string IdleSeconds = "5";
  std::string Preamble;  // printed above the table
};

void WriteReport(const std::vector<TRecord>& records, const TReportSetup& setup, FILE* markdown,
                 FILE* plotData);

}  // namespace bench
