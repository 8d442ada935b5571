// What both host processes share: the loop that takes "load" and "quit" lines on standard input
// and answers each load with its report line, a crash report for a process that faults, and the
// reading of a rich-edit control once a document is in it. The hosts are GUI programs with no
// console: their standard handles are the campaign's pipes.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include <richedit.h>

#include "HostReport.h"

namespace campaign {

// What a host does for each command of the campaign.
struct THostActions {
  // "load": loads the document into a new window, shows it and reads its text (SaveText). The
  // window stays until "close".
  std::function<THostReport()> Load;
  // The control that the last load filled, or null.
  std::function<HWND()> Control;
  // "close": destroys what the load made, as the program's window is destroyed when it closes.
  std::function<void()> Close;
  // "selftest": streams into a new control through the faulting callback (StreamInFaulting),
  // and must not come back: the host's proof that a fault inside the control reaches the
  // campaign as a crash.
  std::function<void(EDITSTREAMCALLBACK)> FaultIn;
};

// Runs until "quit" or the end of input, answering each command with a report line. "rtf"
// writes the control's RTF (EM_STREAMOUT) to its file: a step of its own, because the engine's
// RTF writer crashes on some documents that its reader survives, and the program itself never
// asks for the RTF. A report that finds a heap damaged ends the process: nothing after it could
// be trusted.
int RunHostLoop(const THostActions& actions);

// Streams into the control through a callback that writes to address 0: the fault happens
// inside the control's EM_STREAMIN, where the engine's own faults happen.
void StreamInFaulting(HWND richEdit, EDITSTREAMCALLBACK callback);

// Where the hosts put their windows: on screen, so that they paint, and out of the way of any
// window that a test started at the same time centres, never activated.
void ShowQuietly(HWND window);

// Writes the control's text to its file (HostReport.h) in the working directory, and its length
// into the report.
void SaveText(HWND richEdit, THostReport& report);

// HeapValidate on every heap of the process.
[[nodiscard]] bool HeapsAreValid();

}  // namespace campaign
