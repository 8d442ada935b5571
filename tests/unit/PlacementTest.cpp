// Centring a window on the primary screen at its first showing.
#include "Placement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
  const char* Name;
  SIZE Screen;
  SIZE Window;
  POINT VirtualTopLeft;
  POINT Expected;
};

TEST(Placement, CentresOnTheScreenRoundingTowardZeroAndClamps) {
  const PlacementCase cases[] = {
      {"1920x1080, 500x414 window", {1920, 1080}, {500, 414}, {0, 0}, {710, 333}},
      {"odd difference rounds down", {1024, 768}, {501, 415}, {0, 0}, {261, 176}},
      {"window larger than the screen: toward zero, then clamped",
       {800, 600},
       {1001, 701},
       {0, 0},
       {0, 0}},
      {"larger window on a desktop reaching left and up",
       {800, 600},
       {1001, 701},
       {-1280, -200},
       {-100, -50}},
      {"monitor left of the primary one keeps the centre",
       {1920, 1080},
       {500, 414},
       {-1920, 0},
       {710, 333}},
  };
  for (const PlacementCase& c : cases) {
    const POINT at = vcl::CenteredPosition(c.Screen, c.Window, c.VirtualTopLeft);
    EXPECT_EQ(at.x, c.Expected.x) << c.Name;
    EXPECT_EQ(at.y, c.Expected.y) << c.Name;
  }
}

}  // namespace
