// The request that the test writes into the program's memory and the icon probe answers there:
// an icon handle is the owning process's own, so only that process can read the icon's image or
// tell which of the system's shared icons it is.
#pragma once

#include <windows.h>

struct IconQueryIcon {
  BOOL Read;           // out: the window has the icon and its image could be read
  LONG Width, Height;  // out: of its image
  BOOL SystemDefault;  // out: the system's application icon (IDI_APPLICATION), not one of its own
};

struct IconQuery {
  HWND Window;    // in
  BOOL Answered;  // out: set by the probe
  // out: the big and the small icon that the window shows (WM_GETICON)
  IconQueryIcon Big, Small;
  // out: for a message box, the IDI_ number of the standard icon that it shows; 0 for none, -1
  // for another icon
  LONG BoxIcon;
};

// Like the other probes (ProbeHook.h), a message hook on the window's thread; the message with
// this registered name carries the query's address in the program's memory.
#define ICON_PROBE_HOOK "IconProbeHook"
#define ICON_PROBE_MESSAGE L"RtfViewTests.ReadIcons"
