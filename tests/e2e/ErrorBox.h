// A message box of the program under test (a standard dialog, class "#32770"), read from outside.
#pragma once

#include <string>

#include <windows.h>

namespace e2e {

struct ErrorBox {
  HWND window = nullptr;
  HWND owner = nullptr;
  std::wstring caption;
  std::wstring text;  // the box's message, exactly as shown
  int buttonCount = 0;
  bool hasOkButton = false;
};

[[nodiscard]] ErrorBox ReadErrorBox(HWND box);
// Answers the box as a click on OK would, and waits until it has gone.
void PressOk(const ErrorBox& box);

}  // namespace e2e
