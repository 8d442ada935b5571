// The request that the test writes into the program's memory and the probe answers there:
// scroll-bar state lives inside the process that owns the window, where no other process can ask.
#pragma once

#include <windows.h>

struct ScrollBarQuery {
  HWND Window;    // in
  BOOL Answered;  // out: set by the probe
  BOOL HorizontalRead, VerticalRead;
  SCROLLBARINFO Horizontal, Vertical;  // out
};

// The probe is a message hook that the test sets on the thread that owns the window: the system
// loads it into the program and calls it on that thread, the one that may read the window's
// scroll bars, while the thread handles a message. The message with this registered name carries
// the query's address in the program's memory as its LPARAM; a registered message is passed on
// as it is, unmarshalled.
#define SCROLL_BAR_PROBE_HOOK "ScrollBarProbeHook"
#define SCROLL_BAR_PROBE_MESSAGE L"RtfViewTests.ReadScrollBars"
