#include "Forms.h"

#include "ComponentBuilder.h"
#include "Consts.h"
#include "ExceptionReport.h"
#include "Exceptions.h"
#include "FormHost.h"
#include "Placement.h"
#include "SessionEnd.h"

namespace vcl {

namespace {
const TIdent BorderIconIdents[4] = {{L"biSystemMenu", biSystemMenu},
                                    {L"biMinimize", biMinimize},
                                    {L"biMaximize", biMaximize},
                                    {L"biHelp", biHelp}};
const TIdent BorderStyleIdents[6] = {{L"bsNone", 0},   {L"bsSingle", 1},     {L"bsSizeable", 2},
                                     {L"bsDialog", 3}, {L"bsToolWindow", 4}, {L"bsSizeToolWin", 5}};
const TIdent PositionIdents[8] = {{L"poDesigned", 0},       {L"poDefault", 1},
                                  {L"poDefaultPosOnly", 2}, {L"poDefaultSizeOnly", 3},
                                  {L"poScreenCenter", 4},   {L"poDesktopCenter", 5},
                                  {L"poMainFormCenter", 6}, {L"poOwnerFormCenter", 7}};
const TIdent WindowStateIdents[3] = {{L"wsNormal", 0}, {L"wsMinimized", 1}, {L"wsMaximized", 2}};
}  // namespace

const TClassInfo TControlScrollBar::ClassInfo{
    .Name = L"TControlScrollBar",
    .Parent = &TPersistent::ClassInfo,
    .Properties = {BoolProperty<&TControlScrollBar::SetVisible>(L"Visible")}};

const TClassInfo TScrollingWinControl::ClassInfo{
    .Name = L"TScrollingWinControl",
    .Parent = &TWinControl::ClassInfo,
    .Properties = {ObjectProperty<&TScrollingWinControl::HorzScrollBar>(L"HorzScrollBar"),
                   ObjectProperty<&TScrollingWinControl::VertScrollBar>(L"VertScrollBar")}};

const TClassInfo TCustomForm::ClassInfo{
    .Name = L"TCustomForm",
    .Parent = &TScrollingWinControl::ClassInfo,
    .Messages = {On<WM_CLOSE, &TCustomForm::WMClose>(), On<WM_ACTIVATE, &TCustomForm::WMActivate>(),
                 On<WM_SETFOCUS, &TCustomForm::WMSetFocus>(), OnQueryEndSession(), OnEndSession()},
    .Properties = {
        SetProperty<&TCustomForm::SetBorderIcons, BorderIconIdents>(L"BorderIcons"),
        IdentProperty<&TCustomForm::SetBorderStyle, BorderStyleIdents>(L"BorderStyle"),
        IntProperty<&TCustomForm::SetClientHeight>(L"ClientHeight"),
        IntProperty<&TCustomForm::SetClientWidth>(L"ClientWidth"),
        BoolProperty<&TCustomForm::SetOldCreateOrder>(L"OldCreateOrder"),
        IdentProperty<&TCustomForm::SetPosition, PositionIdents>(L"Position"),
        BoolProperty<&TCustomForm::SetScaled>(L"Scaled"),
        IdentProperty<&TCustomForm::SetWindowState, WindowStateIdents>(L"WindowState"),
        EventProperty<&TCustomForm::SetOnCreate>(L"OnCreate"),
        // The resolution and text height the layout was made at: they would only matter to
        // scaling, which unscaled layouts do not do.
        IgnoredProperty(L"PixelsPerInch"),
        IgnoredProperty(L"TextHeight"),
    }};

const TClassInfo TForm::ClassInfo{.Name = L"TForm", .Parent = &TCustomForm::ClassInfo};

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
  TControl::SetVisible(false);
}

void TCustomForm::Construct() {
  ReadComponentResource(*this);
  // The end of reading: the window is made, with the stored client size.
  HandleNeeded();
  DoCreate();
}

void TCustomForm::DoCreate() {
  try {
    if (OnCreate) OnCreate(this);
  } catch (...) {
    ReportException(this);
  }
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  const TWindowStyles frame = FormFrameStyles(borderStyle_, borderIcons_);
  params.Style = WS_CLIPCHILDREN | frame.Style;
  params.ExStyle = frame.ExStyle;
  if (position_ == TPosition::poDefault || position_ == TPosition::poDefaultPosOnly)
    params.X = params.Y = CW_USEDEFAULT;
  if (clientWidth_ >= 0 || clientHeight_ >= 0) {
    RECT r{0, 0, clientWidth_ >= 0 ? clientWidth_ : width_,
           clientHeight_ >= 0 ? clientHeight_ : height_};
    AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
    params.Width = r.right - r.left;
    params.Height = r.bottom - r.top;
  }
  // The main form carries the program's taskbar button itself; any other form is owned by the
  // hidden application window.
  TCustomForm* mainForm = FormHost()->MainForm();
  if (FormHost()->MainFormOnTaskBar() && (!mainForm || mainForm == this)) {
    params.WndParent = nullptr;
    params.ExStyle |= WS_EX_APPWINDOW;
  } else {
    params.WndParent = FormHost()->Handle();
  }
}

void TCustomForm::HandleCreated() {
  ApplyClientSize();
  HWND hwnd = Handle();
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FormHost()->Icon()));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FormHost()->SmallIcon()));
}

// The frame may differ from what AdjustWindowRectEx predicts (a wrapped caption, a theme):
// measure the real window and correct it to the exact client size.
void TCustomForm::ApplyClientSize() {
  if (clientWidth_ < 0 && clientHeight_ < 0) return;
  HWND hwnd = Handle();
  RECT window, client;
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  const int width = clientWidth_ >= 0 ? clientWidth_ : client.right;
  const int height = clientHeight_ >= 0 ? clientHeight_ : client.bottom;
  if (client.right == width && client.bottom == height) return;
  SetWindowPos(hwnd, nullptr, 0, 0, (window.right - window.left) - client.right + width,
               (window.bottom - window.top) - client.bottom + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TCustomForm::ClientWidth() {
  return ClientRect().right;
}
int TCustomForm::ClientHeight() {
  return ClientRect().bottom;
}

void TCustomForm::SetClientWidth(int value) {
  clientWidth_ = value;
  if (HandleAllocated()) ApplyClientSize();
  AlignControls();
}

void TCustomForm::SetClientHeight(int value) {
  clientHeight_ = value;
  if (HandleAllocated()) ApplyClientSize();
  AlignControls();
}

RECT TCustomForm::ClientRect() {
  if (HandleAllocated()) return TScrollingWinControl::ClientRect();
  return {0, 0, clientWidth_ >= 0 ? clientWidth_ : width_,
          clientHeight_ >= 0 ? clientHeight_ : height_};
}

void TCustomForm::SetWindowState(TWindowState value) {
  windowState_ = value;
  if (Visible() && HandleAllocated()) ShowWindow(Handle(), ShowCommandFor(value));
}

void TCustomForm::Show() {
  SetVisible(true);
}

void TCustomForm::SetVisible(bool value) {
  TControl::SetVisible(value);
  if (value) {
    HandleNeeded();
    // Controls added since the window was made (by OnCreate, say) get theirs now.
    CreateChildHandles();
    PlaceAtFirstShowing();
    ShowWindow(Handle(), ShowCommandFor(windowState_));
  } else if (HandleAllocated()) {
    ShowWindow(Handle(), SW_HIDE);
  }
}

// Centring happens once, at the first showing; after that the window stays where the user puts
// it.
void TCustomForm::PlaceAtFirstShowing() {
  if (position_ != TPosition::poMainFormCenter && position_ != TPosition::poScreenCenter) return;
  HWND hwnd = Handle();
  RECT window;
  GetWindowRect(hwnd, &window);
  const SIZE size{window.right - window.left, window.bottom - window.top};
  POINT at;
  TCustomForm* mainForm = FormHost()->MainForm();
  if (position_ == TPosition::poMainFormCenter && mainForm && mainForm != this) {
    RECT main;
    GetWindowRect(mainForm->Handle(), &main);
    at = CenteredPosition({main.right - main.left, main.bottom - main.top}, size,
                          {LONG_MIN, LONG_MIN});
    at.x += main.left;
    at.y += main.top;
  } else {
    at = CenteredPosition(
        {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, size,
        {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)});
  }
  SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  position_ = TPosition::poDesigned;
}

void TCustomForm::Close() {
  if (FormHost()->MainForm() == this)
    FormHost()->Terminate();
  else
    Hide();
}

TCustomForm* GetParentForm(TControl* control) {
  return dynamic_cast<TCustomForm*>(TopOf(control));
}

void TCustomForm::FocusControl(TWinControl* control) {
  if (!control->CanFocus()) Raise<EInvalidOperation>(consts::SCannotFocus);
  activeControl_ = control;
  ::SetFocus(control->Handle());
}

void TCustomForm::FocusChanged(TWinControl* control) {
  activeControl_ = control;
}

void TCustomForm::ControlRemoved(TWinControl* control) {
  // The active control goes with the control that leaves, or with the container that holds it.
  for (TWinControl* c = activeControl_; c; c = c->Parent()) {
    if (c == control) {
      activeControl_ = nullptr;
      return;
    }
  }
}

// On activation the focus goes back to the active control, or, the first time, to the first
// control in tab order that can take it.
void TCustomForm::SetWindowFocus() {
  TWinControl* target = activeControl_;
  if (!target || !target->CanFocus()) target = FindNextControl(nullptr, true, true);
  if (target) {
    activeControl_ = target;
    ::SetFocus(target->Handle());
  } else {
    ::SetFocus(Handle());
  }
}

void TCustomForm::WMActivate(TMessage& message) {
  const bool activating = LOWORD(message.WParam) != WA_INACTIVE;
  const bool minimized = HIWORD(message.WParam) != 0;
  if (activating && !minimized)
    SetWindowFocus();
  else
    DefaultHandler(message);
}

void TCustomForm::WMSetFocus(TMessage& message) {
  DefaultHandler(message);
  if (activeControl_ && activeControl_->CanFocus()) ::SetFocus(activeControl_->Handle());
}

void TCustomForm::WMClose(TMessage&) {
  Close();
}

}  // namespace vcl
