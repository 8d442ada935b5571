#include "Input.h"

#include <vector>

#include <gtest/gtest.h>

#include "Wait.h"

namespace e2e {
namespace {

void Send(std::vector<INPUT> inputs) {
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) ADD_FAILURE() << "SendInput sent " << sent << " of " << inputs.size();
}

INPUT Key(WORD virtualKey, bool up) {
  INPUT input{.type = INPUT_KEYBOARD};
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A button event that carries its own position, in the absolute units of SendInput (0 to 65535
// across the primary screen; rounding up lands exactly on the pixel), so it happens there
// whatever the window system last took the pointer's position to be.
INPUT MouseButtonAt(POINT screenPoint, DWORD flag) {
  const LONGLONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONGLONG height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{.type = INPUT_MOUSE};
  input.mi.dx = static_cast<LONG>((screenPoint.x * 65536LL + width - 1) / width);
  input.mi.dy = static_cast<LONG>((screenPoint.y * 65536LL + height - 1) / height);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flag;
  return input;
}

}  // namespace

void KeyDown(WORD virtualKey) {
  Send({Key(virtualKey, false)});
}
void KeyUp(WORD virtualKey) {
  Send({Key(virtualKey, true)});
}

void PressChord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD key : keys) inputs.push_back(Key(key, false));
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    inputs.push_back(Key(*key, true));
  Send(inputs);
}

void RightClickAt(POINT screenPoint) {
  // Wine moves the pointer through the X server, so the new position can take a moment to show
  // (the very first move on a fresh display especially): move again until it has arrived. A
  // motion event still queued from before can move it back in the program's eyes, so the
  // button events carry the position themselves.
  POINT now{};
  const bool arrived = WaitUntil([&] {
    SetCursorPos(screenPoint.x, screenPoint.y);
    GetCursorPos(&now);
    return now.x == screenPoint.x && now.y == screenPoint.y;
  });
  ASSERT_TRUE(arrived) << "the cursor went to (" << now.x << ", " << now.y << ") instead of ("
                       << screenPoint.x << ", " << screenPoint.y << ")";
  Send({MouseButtonAt(screenPoint, MOUSEEVENTF_RIGHTDOWN),
        MouseButtonAt(screenPoint, MOUSEEVENTF_RIGHTUP)});
  GetCursorPos(&now);
  EXPECT_TRUE(now.x == screenPoint.x && now.y == screenPoint.y)
      << "the click went to (" << now.x << ", " << now.y << ") instead of (" << screenPoint.x
      << ", " << screenPoint.y << ")";
}

}  // namespace e2e
