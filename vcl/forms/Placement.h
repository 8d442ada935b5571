// Where a window goes when it is centred on the screen: a pure function of the sizes.
#pragma once

#include <windows.h>

namespace vcl {

// Centres a window of size window on a screen of size screen (the whole screen, not its work
// area), each division rounding toward zero, then keeps the top-left corner from lying left of
// or above the virtual desktop's top-left corner.
[[nodiscard]] POINT CenteredPosition(SIZE screen, SIZE window, POINT virtualDesktopTopLeft);

}  // namespace vcl
