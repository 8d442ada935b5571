#include "ErrorBox.h"

#include <gtest/gtest.h>

#include "Wait.h"
#include "Watchdog.h"
#include "WindowQuery.h"

namespace e2e {

ErrorBox ReadErrorBox(HWND box) {
  ErrorBox read;
  read.Window = box;
  read.Owner = GetWindow(box, GW_OWNER);
  read.Caption = WindowText(box);
  // The message is the one static control with text; the icon is a static control without.
  for (HWND label : Children(box, L"Static")) {
    std::wstring text = WindowText(label);
    if (text.size() > read.Text.size()) read.Text = std::move(text);
  }
  for (HWND button : Children(box, L"Button")) {
    if (!IsWindowVisible(button)) continue;
    ++read.ButtonCount;
    if (GetDlgCtrlID(button) == IDOK) read.HasOkButton = true;
  }
  return read;
}

void PressOk(const ErrorBox& box) {
  PostMessageW(box.Window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box.Window, IDOK)));
  NoteStep("waiting for the box to go after OK");
  // Until the box has gone, a search for what the program shows next would still find it.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box.Window) || !IsWindowVisible(box.Window); }))
      << "the box is still shown after OK";
}

}  // namespace e2e
