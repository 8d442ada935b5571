#include "Placement.h"

#include <algorithm>

namespace vcl {

POINT CenteredPosition(SIZE screen, SIZE window, POINT virtualDesktopTopLeft) {
  // C++ integer division rounds toward zero, also for a window larger than the screen.
  const LONG x = (screen.cx - window.cx) / 2;
  const LONG y = (screen.cy - window.cy) / 2;
  return {std::max(x, virtualDesktopTopLeft.x), std::max(y, virtualDesktopTopLeft.y)};
}

}  // namespace vcl
