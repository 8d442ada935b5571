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
  std::string Name;
  std::wstring Executable;
  TArguments Arguments = TArguments::None;
  // False for a program that reads some documents its own way (the peer shows a UTF-8 mark, for
  // one): its editor holds the whole document once it answers the same non-zero length twice,
  // and the time is that of the first of the two answers. A program that loads the document
  // before it lets its window answer any message has it whole at its first answer.
  bool ExactText = true;
  // When its warm-up run on a document takes longer than this, the program is measured in this
  // many rounds only; 0: in every round. For the peer, which takes four times RtfView's time on
  // the large documents: seven of its runs there would take most of the bench's time.
  std::chrono::milliseconds SlowWarmup{0};
  int RoundsWhenSlow = 0;
  // The measured rounds that end in an idle period; negative: as many as for every program.
  int IdleRounds = -1;
  // A shorter deadline than the run's (TRunSettings::deadline) for this program; 0: the run's.
  std::chrono::milliseconds Deadline{0};
};

struct TRunSettings {
  // How long a program may take to show the document before the run counts as failed.
  std::chrono::milliseconds Deadline{60'000};
  // How long the program is watched for processor time once it has shown the document; zero
  // for no idle period (the run's idle figure is then negative: not measured).
  std::chrono::milliseconds Idle{5'000};
  // How long after showing the document the idle period starts: a window is still drawing its
  // controls and taking the focus for a moment after it appears (RtfView, with its panel and
  // button, used 10 to 20 ms of processor time in the first 150 ms), which is not idling.
  std::chrono::milliseconds IdleSettle{500};
  std::chrono::milliseconds MemorySampleInterval{5};
};

struct TRunResult {
  std::string Failure;  // empty when the run completed
  // From just before the process was created until the editor held the whole document in a
  // visible window; for the missing document, until the error box was visible.
  double Milliseconds = 0;
  uint64_t PeakPrivateBytes = 0;     // highest sampled private memory
  uint64_t PeakWorkingSetBytes = 0;  // the system's own peak of the working set
  double IdleCpuMilliseconds = -1;   // processor time used in the idle period; < 0: not measured
  int64_t TextLength = 0;            // what WM_GETTEXTLENGTH gave last

  [[nodiscard]] bool Completed() const { return Failure.empty(); }
};

// Runs the program on the document once. The program is ended (terminated) before this returns,
// whatever happened.
[[nodiscard]] TRunResult MeasureRun(const TProgram& program, const TDocument& document,
                                    const TRunSettings& settings);

}  // namespace bench
