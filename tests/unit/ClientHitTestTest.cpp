// The context-menu filter's decision, as a table: where a request's screen point lies against
// the client area at a given origin.
#include "ClientHitTest.h"

#include <gtest/gtest.h>

namespace {

int32_t Pack(int x, int y) {
  return static_cast<int32_t>((static_cast<uint32_t>(y) & 0xFFFF) << 16 |
                              (static_cast<uint32_t>(x) & 0xFFFF));
}

struct HitCase {
  const char* name;
  int32_t lparam;
  POINT origin;
  RECT client;
  bool inside;
};

TEST(ClientHitTest, EdgesSignsAndEmptyAreas) {
  const POINT o{100, 200};
  const RECT r{0, 0, 484, 342};  // W 484, H 342
  const HitCase cases[] = {
      {"client (0, 0)", Pack(100, 200), o, r, true},
      {"bottom-right client pixel", Pack(100 + 483, 200 + 341), o, r, true},
      {"one past the right edge", Pack(100 + 484, 200), o, r, false},
      {"one past the bottom edge", Pack(100, 200 + 342), o, r, false},
      {"one before the left edge", Pack(99, 200), o, r, false},
      {"one above the top edge", Pack(100, 199), o, r, false},
      {"no position (-1, -1), client elsewhere", Pack(-1, -1), o, r, false},
      {"no position (-1, -1), client covering it", Pack(-1, -1), {-10, -10}, r, true},
      {"(-1, -1) just past a client ending at -1", Pack(-1, -1), {-485, -343}, r, false},
      {"(-1, -1) on the last pixel of a client ending at 0", Pack(-1, -1), {-484, -342}, r, true},
      {"low half -100 is x = -100, not 65436", Pack(-100, 10), {-200, 0}, r, true},
      {"low half -100 outside a client at x >= 0", Pack(-100, 10), {0, 0}, r, false},
      {"0x8000 halves are -32768", static_cast<int32_t>(0x80008000u), {-32768, -32768}, r, true},
      {"0x7FFF halves are +32767", 0x7FFF7FFF, {32767 - 483, 32767 - 341}, r, true},
      {"zero-width client", Pack(100, 200), o, {0, 0, 0, 342}, false},
      {"zero-height client", Pack(100, 200), o, {0, 0, 484, 0}, false},
      {"origin far beyond 16 bits", Pack(5, 5), {70000 + 5, 5}, r, false},
  };
  for (const HitCase& c : cases)
    EXPECT_EQ(IsInsideClientArea(c.lparam, c.origin, c.client), c.inside) << c.name;
}

}  // namespace
