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
  std::string subject = "RtfView";
  std::string floor = "floor";
  std::string peer = "peer";
  // The RTF document cut short: its floor streams the same bytes as plain text, and RtfView may
  // take longer by this factor (it must first find out that the RTF does not load).
  std::string cutShortDocument = "rtf-5mb-cut";
  double timeLimit = 1.10;
  double cutShortTimeLimit = 1.5;
  double memoryAllowanceBytes = 4.0 * 1024 * 1024;
  // Processor times come in clock ticks: a difference below one tick is no difference.
  double idleResolutionMs = 10;
  std::string idleSeconds = "5";
  std::string preamble;  // printed above the table
};

void WriteReport(const std::vector<TRecord>& records, const TReportSetup& setup, FILE* markdown,
                 FILE* plotData);

}  // namespace bench
