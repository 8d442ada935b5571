#include "ClientHitTest.h"

#include "Messages.h"

bool IsInsideClientArea(int32_t lparam, POINT clientOrigin, const RECT& client) {
  const vcl::TSmallPoint screen = vcl::SmallPointFromLParam(lparam);
  // 32-bit arithmetic, so that no origin or coordinate wraps around at 16 bits.
  const int32_t x = int32_t{screen.x} - clientOrigin.x;
  const int32_t y = int32_t{screen.y} - clientOrigin.y;
  return client.left <= x && x < client.right && client.top <= y && y < client.bottom;
}
