#include "ClientHitTest.h"

#include <cstdint>

#include "Messages.h"

bool IsInsideClientArea(LPARAM lparam, POINT clientOrigin, const RECT& client) {
  const vcl::TSmallPoint screen = vcl::SmallPointFromLParam(lparam);
  // Exact arithmetic: the client point of any real window fits 32 bits, and for an origin near
  // the ends of 32 bits the difference must not wrap around into the rectangle.
  const int64_t x = int64_t{screen.x} - clientOrigin.x;
  const int64_t y = int64_t{screen.y} - clientOrigin.y;
  return client.left <= x && x < client.right && client.top <= y && y < client.bottom;
}
