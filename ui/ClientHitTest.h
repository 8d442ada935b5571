// Where a context-menu request lies relative to the editor's client area: a pure function of
// the message's LParam, the client origin and the client rectangle, so that it runs without a
// window.
#pragma once

#include <windows.h>

// True when the screen point packed in lparam (x low, y high, each a signed 16-bit half) falls
// inside client, a rectangle in client coordinates whose top-left corner lies at the screen
// point clientOrigin. Left and top edges are inside, right and bottom edges outside; an empty
// rectangle holds no point. The point "no position" (-1, -1) is tested like any other.
[[nodiscard]] bool IsInsideClientArea(LPARAM lparam, POINT clientOrigin, const RECT& client);
