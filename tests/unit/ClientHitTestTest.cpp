// The context-menu filter's decision, a pure function: a table of where a request's screen point
// lies against the client area at a given origin, then seeded random inputs that favour the
// extremes (LParam halves at 0x8000, 0xFFFF and 0x7FFF, origins and rectangle edges at the ends
// of 32 bits, empty and inverted rectangles) against the rule stated another way, on the screen.
#include "ClientHitTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "RichEditFixture.h"

namespace {

struct HitCase {
  const char* Name;
  LPARAM LParam;
  POINT Origin;
  RECT Client;
  bool Inside;
};

const std::vector<HitCase>& EdgeCases() {
  const POINT o{100, 200};
  const RECT r{0, 0, 484, 342};  // W 484, H 342
  static const std::vector<HitCase> cases = {
      {"client (0, 0)", tests::Pack(100, 200), o, r, true},
      {"bottom-right client pixel", tests::Pack(100 + 483, 200 + 341), o, r, true},
      {"one past the right edge", tests::Pack(100 + 484, 200), o, r, false},
      {"one past the bottom edge", tests::Pack(100, 200 + 342), o, r, false},
      {"one before the left edge", tests::Pack(99, 200), o, r, false},
      {"one above the top edge", tests::Pack(100, 199), o, r, false},
      {"no position (-1, -1), client elsewhere", tests::Pack(-1, -1), o, r, false},
      {"no position (-1, -1), client covering it", tests::Pack(-1, -1), {-10, -10}, r, true},
      {"(-1, -1) just past a client ending at -1", tests::Pack(-1, -1), {-485, -343}, r, false},
      {"(-1, -1) on the last pixel of a client ending at 0",
       tests::Pack(-1, -1),
       {-484, -342},
       r,
       true},
      {"low half -100 is x = -100, not 65436", tests::Pack(-100, 10), {-200, 0}, r, true},
      {"low half -100 outside a client at x >= 0", tests::Pack(-100, 10), {0, 0}, r, false},
      {"0x8000 halves are -32768", static_cast<int32_t>(0x80008000u), {-32768, -32768}, r, true},
      {"0x7FFF halves are +32767", 0x7FFF7FFF, {32767 - 483, 32767 - 341}, r, true},
      {"zero-width client", tests::Pack(100, 200), o, {0, 0, 0, 342}, false},
      {"zero-height client", tests::Pack(100, 200), o, {0, 0, 484, 0}, false},
      {"origin far beyond 16 bits", tests::Pack(5, 5), {70000 + 5, 5}, r, false},
  };
  return cases;
}

TEST(ClientHitTest, EdgesSignsAndEmptyAreas) {
  for (const HitCase& c : EdgeCases())
    EXPECT_EQ(IsInsideClientArea(c.LParam, c.Origin, c.Client), c.Inside) << c.Name;
}

// A half of a packed point as the signed number it stands for: two's complement in 16 bits.
int64_t SignedHalf(uint32_t half) {
  return half < 0x8000 ? int64_t{half} : int64_t{half} - 0x10000;
}

// The rule stated on the screen rather than in client coordinates: the point lies inside when it
// lies in the client rectangle moved to the client origin, its left and top edges in, its right
// and bottom edges out. Sums in 64 bits, which nothing here can overflow.
bool InsideOnTheScreen(LPARAM lparam, POINT origin, const RECT& client) {
  const auto bits = static_cast<uint32_t>(lparam);
  const int64_t x = SignedHalf(bits & 0xFFFF);
  const int64_t y = SignedHalf(bits >> 16);
  return int64_t{origin.x} + client.left <= x && x < int64_t{origin.x} + client.right &&
         int64_t{origin.y} + client.top <= y && y < int64_t{origin.y} + client.bottom;
}

class TInputs {
 public:
  explicit TInputs(uint32_t seed) : random_(seed) {}

  LPARAM LParam() { return static_cast<LPARAM>(Half() | (Half() << 16)); }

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
  // The rule as written here holds where the rule is known.
  for (const HitCase& c : EdgeCases())
    ASSERT_EQ(InsideOnTheScreen(c.LParam, c.Origin, c.Client), c.Inside) << "the rule, " << c.Name;
  TInputs inputs(6);
  for (int i = 0; i < 200000; ++i) {
    const LPARAM lparam = inputs.LParam();
    const POINT origin = inputs.Origin();
    const RECT client = inputs.Client();
    const bool expected = InsideOnTheScreen(lparam, origin, client);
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
    const LPARAM lparam = inputs.LParam();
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
