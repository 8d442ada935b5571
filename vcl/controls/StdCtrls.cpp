#include "StdCtrls.h"

namespace vcl {

namespace {
const TIdent BorderStyleIdents[2] = {{L"bsNone", 0}, {L"bsSingle", 1}};
const TIdent ScrollStyleIdents[4] = {
    {L"ssNone", 0}, {L"ssHorizontal", 1}, {L"ssVertical", 2}, {L"ssBoth", 3}};
}  // namespace

const TClassInfo TButton::ClassInfo{
    .Name = L"TButton", .Parent = &TWinControl::ClassInfo, .Factory = &NewComponent<TButton>};

const TClassInfo TCustomEdit::ClassInfo{
    .Name = L"TCustomEdit",
    .Parent = &TWinControl::ClassInfo,
    .Messages = {On<WM_CONTEXTMENU, &TCustomEdit::WMContextMenu>()},
    .Properties = {
        IdentProperty<&TCustomEdit::SetBorderStyle, BorderStyleIdents>(L"BorderStyle"),
        BoolProperty<&TCustomEdit::SetHideSelection>(L"HideSelection"),
        BoolProperty<&TCustomEdit::SetReadOnly>(L"ReadOnly"),
        IntProperty<&TCustomEdit::SetMaxLength>(L"MaxLength"),
    }};

const TClassInfo TCustomMemo::ClassInfo{
    .Name = L"TCustomMemo",
    .Parent = &TCustomEdit::ClassInfo,
    .Properties = {
        BoolProperty<&TCustomMemo::SetWordWrap>(L"WordWrap"),
        IdentProperty<&TCustomMemo::SetScrollBars, ScrollStyleIdents>(L"ScrollBars"),
        BoolProperty<&TCustomMemo::SetWantReturns>(L"WantReturns"),
        BoolProperty<&TCustomMemo::SetWantTabs>(L"WantTabs"),
    }};

// ---- TButton ----

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.SystemClass = L"BUTTON";
  params.Style |= BS_PUSHBUTTON;
}

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value) {
  ChangeStyle(borderStyle_, value);
}
void TCustomEdit::SetHideSelection(bool value) {
  ChangeStyle(hideSelection_, value);
}
void TCustomEdit::SetReadOnly(bool value) {
  ChangeStyle(readOnly_, value);
}

void TCustomEdit::SetMaxLength(int value) {
  maxLength_ = value;
  if (HandleAllocated()) ApplyMaxLength();
}

void TCustomEdit::HandleCreated() {
  if (maxLength_ > 0) ApplyMaxLength();
}

void TCustomEdit::ApplyMaxLength() {
  SendMessageW(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.SystemClass = L"EDIT";
  params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (!hideSelection_) params.Style |= ES_NOHIDESEL;
  if (readOnly_) params.Style |= ES_READONLY;
  if (borderStyle_ == TBorderStyle::bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::WMContextMenu(TMessage& message) {
  SetFocus();
  const TSmallPoint at = SmallPointFromLParam(message.LParam);
  POINT mousePos{at.x, at.y};
  if (mousePos.x != -1 || mousePos.y != -1) mousePos = ScreenToClient(mousePos);
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
  if (handled) {
    message.Result = 1;
    return;
  }
  // The default handling hands the request, unchanged, to the control's own procedure, whose
  // answer is not the request's.
  DefaultHandler(message);
  message.Result = 0;
}

// ---- TCustomMemo ----

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  params.Style |= ES_MULTILINE;
  if (wordWrap_) params.Style &= ~ES_AUTOHSCROLL;
  if (wantReturns_) params.Style |= ES_WANTRETURN;
  if (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth)
    params.Style |= WS_HSCROLL;
  if (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth)
    params.Style |= WS_VSCROLL;
}

}  // namespace vcl
