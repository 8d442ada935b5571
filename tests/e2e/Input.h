// Real keyboard and mouse input, as a person at the screen gives it: it goes to whatever window
// is in the foreground or under the cursor, so tests that use it must not run side by side.
#pragma once

#include <initializer_list>

#include <windows.h>

namespace e2e {

void KeyDown(WORD virtualKey);
void KeyUp(WORD virtualKey);
// Presses the keys in order and releases them in reverse order: {VK_SHIFT, VK_TAB} is Shift+Tab.
void PressChord(std::initializer_list<WORD> keys);

// Moves the cursor to the screen point and clicks the right button there.
void RightClickAt(POINT screenPoint);

}  // namespace e2e
