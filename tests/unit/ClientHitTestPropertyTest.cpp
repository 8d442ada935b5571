// The context-menu hit test against a direct statement of the rule, over seeded random inputs
// that favour the extremes: LParam halves at 0x8000, 0xFFFF and 0x7FFF, origins and rectangle
// edges at the ends of 32 bits, empty and inverted rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "ClientHitTest.h"

namespace {

// The rule, computed without any chance of overflow: each half of lparam is a signed 16-bit
// coordinate; the point in client coordinates is the screen point minus the client origin; left
// and top edges are inside, right and bottom edges outside, so an empty rectangle holds nothing.
bool ReferenceInside(int32_t lparam, POINT origin, const RECT& client) {
  const auto bits = static_cast<uint32_t>(lparam);
  const int64_t x = static_cast<int16_t>(bits & 0xFFFF);
  const int64_t y = static_cast<int16_t>(bits >> 16);
  const int64_t cx = x - origin.x;
  const int64_t cy = y - origin.y;
  return client.left <= cx && cx < client.right && client.top <= cy && cy < client.bottom;
}

class TInputs {
 public:
  explicit TInputs(uint32_t seed) : random_(seed) {}

  int32_t LParam() { return static_cast<int32_t>(Half() | (Half() << 16)); }

  // Origins: ordinary screen positions, the ends of 16 and 32 bits, or anything.
  POINT Origin() { return {Coordinate(), Coordinate()}; }

  // Rectangles: ordinary client areas, degenerate ones, ones reaching the ends of 32 bits.
  RECT Client() {
    switch (Pick(4)) {
      case 0: {
        const LONG w = static_cast<LONG>(Pick(2000)), h = static_cast<LONG>(Pick(2000));
        return {0, 0, w, h};
      }
      case 1: {
        const LONG a = Coordinate(), b = Coordinate();
        return {a, b, a, b + 10};  // zero width
      }
      default:
        return {Coordinate(), Coordinate(), Coordinate(), Coordinate()};
    }
  }

 private:
  uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

  uint32_t Half() {
    static const uint32_t kEdges[] = {0x0000, 0x0001, 0x7FFE, 0x7FFF,
                                      0x8000, 0x8001, 0xFFFE, 0xFFFF};
    return Pick(3) == 0 ? kEdges[Pick(std::size(kEdges))] : Pick(0x10000);
  }

  LONG Coordinate() {
    constexpr LONG kMin = std::numeric_limits<LONG>::min(), kMax = std::numeric_limits<LONG>::max();
    static const LONG kEdges[] = {kMin, kMin + 1, -65536, -32769, -32768, -32767, -1,       0,
                                  1,    32766,    32767,  32768,  65535,  65536,  kMax - 1, kMax};
    switch (Pick(4)) {
      case 0:
        return kEdges[Pick(std::size(kEdges))];
      case 1:
        return static_cast<LONG>(Pick(4000)) - 2000;
      case 2:
        return static_cast<LONG>(Pick(0x20000)) - 0x10000;
      default:
        return static_cast<LONG>(random_());
    }
  }

  std::mt19937 random_;
};

TEST(ClientHitTestProperty, AgreesWithTheRuleOnRandomInputs) {
  TInputs inputs(6);
  for (int i = 0; i < 200000; ++i) {
    const int32_t lparam = inputs.LParam();
    const POINT origin = inputs.Origin();
    const RECT client = inputs.Client();
    const bool expected = ReferenceInside(lparam, origin, client);
    ASSERT_EQ(IsInsideClientArea(lparam, origin, client), expected)
        << "case " << i << ": lparam 0x" << std::hex << static_cast<uint32_t>(lparam) << std::dec
        << ", origin (" << origin.x << ", " << origin.y << "), client {" << client.left << ", "
        << client.top << ", " << client.right << ", " << client.bottom << "}: got " << !expected
        << ", expected " << expected;
  }
}

// Points that the rule puts inside must stay inside when the rectangle only grows, and an empty
// rectangle holds no point at all.
TEST(ClientHitTestProperty, GrowingKeepsPointsAndEmptyHoldsNone) {
  TInputs inputs(7);
  for (int i = 0; i < 50000; ++i) {
    const int32_t lparam = inputs.LParam();
    const POINT origin = inputs.Origin();
    const RECT client = inputs.Client();
    const RECT empty{client.left, client.top, client.left, client.bottom};
    ASSERT_FALSE(IsInsideClientArea(lparam, origin, empty))
        << "case " << i << ": a zero-width rectangle held a point";
    if (!IsInsideClientArea(lparam, origin, client)) continue;
    RECT grown = client;
    if (grown.left > std::numeric_limits<LONG>::min()) --grown.left;
    if (grown.bottom < std::numeric_limits<LONG>::max()) ++grown.bottom;
    ASSERT_TRUE(IsInsideClientArea(lparam, origin, grown))
        << "case " << i << ": a point left the rectangle when it grew";
  }
}

}  // namespace
