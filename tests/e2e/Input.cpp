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

INPUT MouseButton(DWORD flag) {
  INPUT input{.type = INPUT_MOUSE};
  input.mi.dwFlags = flag;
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
  // (the very first move on a fresh display especially): move again until it has arrived.
  POINT now{};
  const bool arrived = WaitUntil([&] {
    SetCursorPos(screenPoint.x, screenPoint.y);
    GetCursorPos(&now);
    return now.x == screenPoint.x && now.y == screenPoint.y;
  });
  ASSERT_TRUE(arrived)
      << "the cursor went to (" << now.x << ", " << now.y << ") instead of (" << screenPoint.x
      << ", " << screenPoint.y << ")";
  Send({MouseButton(MOUSEEVENTF_RIGHTDOWN), MouseButton(MOUSEEVENTF_RIGHTUP)});
}

}  // namespace e2e
