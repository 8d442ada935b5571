#include "ErrorBox.h"

#include <gtest/gtest.h>

#include "Wait.h"
#include "Watchdog.h"
#include "WindowQuery.h"

namespace e2e {

ErrorBox ReadErrorBox(HWND box) {
  ErrorBox read;
  read.window = box;
  read.owner = GetWindow(box, GW_OWNER);
  read.caption = WindowText(box);
  // The message is the one static control with text; the icon is a static control without.
  for (HWND label : Children(box, L"Static")) {
    std::wstring text = WindowText(label);
    if (text.size() > read.text.size()) read.text = std::move(text);
  }
  for (HWND button : Children(box, L"Button")) {
    if (!IsWindowVisible(button)) continue;
    ++read.buttonCount;
    if (GetDlgCtrlID(button) == IDOK) read.hasOkButton = true;
  }
  return read;
}

void PressOk(const ErrorBox& box) {
  PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box.window, IDOK)));
  NoteStep("waiting for the box to go after OK");
  // Until the box has gone, a search for what the program shows next would still find it.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }))
      << "the box is still shown after OK";
}

}  // namespace e2e
