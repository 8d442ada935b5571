// The request that the test writes into the program's memory and the probe answers there:
// scroll-bar state lives inside the process that owns the window, where no other process can ask.
#pragma once

#include <windows.h>

struct ScrollBarQuery {
  HWND window;  // in
  BOOL horizontalRead, verticalRead;
  SCROLLBARINFO horizontal, vertical;  // out
};

// The probe's entry point, run by a thread that the test starts in the program.
#define SCROLL_BAR_PROBE_ENTRY "ReadScrollBars"
