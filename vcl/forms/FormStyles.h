// A form's settings as the window system takes them: its frame as window styles, its window
// state as a show command, and the first window state that the process's start-up show command
// gives. Pure functions of their inputs, no window involved.
#pragma once

#include <cstdint>

#include <windows.h>

namespace vcl {

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint8_t;  // a set of TBorderIcon bits
enum class TFormBorderStyle : uint8_t {
  bsNone,
  bsSingle,
  bsSizeable,
  bsDialog,
  bsToolWindow,
  bsSizeToolWin
};
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

struct TWindowStyles {
  DWORD Style = 0;
  DWORD ExStyle = 0;
};

// The frame that the border style and the title-bar buttons make. The buttons need the system
// menu, which a frame without a title bar (bsNone) never has; the help button shows only
// without the minimise and maximise buttons, as the system draws it in their place.
[[nodiscard]] TWindowStyles FormFrameStyles(TFormBorderStyle borderStyle, TBorderIcons icons);

// The ShowWindow command that shows a window in the state.
[[nodiscard]] int ShowCommandFor(TWindowState state);

// The main form's first window state: maximised for show command 3 (SW_SHOWMAXIMIZED),
// minimised for 7 (SW_SHOWMINNOACTIVE), the stored state for any other.
[[nodiscard]] TWindowState WindowStateAtStartup(int showCommand, TWindowState stored);

}  // namespace vcl
