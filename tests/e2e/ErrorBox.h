// A message box of the program under test (a standard dialog, class "#32770"), read from outside.
#pragma once

#include <string>

#include <windows.h>

namespace e2e {

struct ErrorBox {
  HWND Window = nullptr;
  HWND Owner = nullptr;
  std::wstring Caption;
  std::wstring Text;  // the box's message, exactly as shown
  int ButtonCount = 0;
  bool HasOkButton = false;
};

[[nodiscard]] ErrorBox ReadErrorBox(HWND box);
// Answers the box as a click on OK would, and waits until it has gone.
void PressOk(const ErrorBox& box);

}  // namespace e2e
