// One measured run: a program started in a document's directory, watched until its window shows
// the whole document, then left idle for a while, then ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "Documents.h"

namespace bench {

// What a program is given on its command line.
enum class TArguments {
  None,          // RtfView: it loads RichText.RTF from its working directory
  FloorFormat,   // the floor: the format to stream in ("rtf", "utf8", "ansi")
  DocumentPath,  // the peer: the document's full path
};

struct TProgram {
  std::string name;
  std::wstring executable;
  TArguments arguments = TArguments::None;
};

struct TRunSettings {
  // How long a program may take to show the document before the run counts as failed.
  std::chrono::milliseconds deadline{180'000};
  // How long the program is watched for processor time once it has shown the document.
  std::chrono::milliseconds idle{5'000};
  std::chrono::milliseconds memorySampleInterval{5};
};

struct TRunResult {
  std::string failure;  // empty when the run completed
  // From just before the process was created until the editor held the whole document in a
  // visible window; for the missing document, until the error box was visible.
  double milliseconds = 0;
  uint64_t peakPrivateBytes = 0;     // highest sampled private memory
  uint64_t peakWorkingSetBytes = 0;  // the system's own peak of the working set
  double idleCpuMilliseconds = 0;    // processor time used in the idle period
  int64_t textLength = 0;            // what WM_GETTEXTLENGTH gave last

  [[nodiscard]] bool Completed() const { return failure.empty(); }
};

// Runs the program on the document once. The program is ended (terminated) before this returns,
// whatever happened.
[[nodiscard]] TRunResult MeasureRun(const TProgram& program, const TDocument& document,
                                    const TRunSettings& settings);

}  // namespace bench
