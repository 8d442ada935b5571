#include "ApplicationWindow.h"

#include "FormHost.h"
#include "Forms.h"
#include "SessionEnd.h"

namespace vcl {

const TClassInfo TApplicationWindow::ClassInfo{
    .Name = L"TApplicationWindow",
    .Parent = &TWinControl::ClassInfo,
    .Messages = {On<WM_CLOSE, &TApplicationWindow::WMClose>(), OnQueryEndSession(),
                 OnEndSession()}};

TApplicationWindow::TApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon)
    : TWinControl(nullptr), icon_(icon), smallIcon_(smallIcon) {
  SetVisible(false);
  SetCaption(title);
}

void TApplicationWindow::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = L"TApplication";
  params.Style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  params.X = params.Y = params.Width = params.Height = 0;
}

void TApplicationWindow::HandleCreated() {
  HWND hwnd = Handle();
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

// The hidden window is closed through the taskbar button that it carries while the main form
// does not carry its own: that closes the main form, which ends the program.
void TApplicationWindow::WMClose(TMessage&) {
  if (TCustomForm* mainForm = FormHost()->MainForm()) mainForm->Close();
}

}  // namespace vcl
