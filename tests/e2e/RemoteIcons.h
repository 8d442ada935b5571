// The icons that a window of the program shows, read by the icon probe (helpers/IconProbe.cpp)
// on the window's own thread: an icon handle means nothing in another process.
#pragma once

#include <string>

#include <windows.h>

namespace e2e {

struct WindowIcon {
  bool Read = false;  // the window shows an icon whose image could be read
  SIZE Size{};
  bool SystemDefault = false;  // the system's application icon rather than one of its own
};
struct WindowIcons {
  WindowIcon Big, Small;
};

// The big and the small icon that the window shows (WM_GETICON).
[[nodiscard]] WindowIcons ReadWindowIcons(HANDLE process, HWND window);
// "32x32", "32x32, the system's default", or "none".
[[nodiscard]] std::string Describe(const WindowIcon& icon);

// The standard icon that a message box shows: "error", "warning", "information", "question",
// "application", "another icon", "none", or "unreadable" when the probe did not answer.
[[nodiscard]] std::string BoxIconName(HANDLE process, HWND box);

}  // namespace e2e
