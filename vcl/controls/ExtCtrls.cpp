#include "ExtCtrls.h"

namespace vcl {

namespace {
const TIdent BevelIdents[4] = {
    {L"bvNone", 0}, {L"bvLowered", 1}, {L"bvRaised", 2}, {L"bvSpace", 3}};
}  // namespace

const TClassInfo TPanel::ClassInfo{
    .Name = L"TPanel",
    .Parent = &TWinControl::ClassInfo,
    .Factory = &NewComponent<TPanel>,
    .Messages = {On<WM_PAINT, &TPanel::WMPaint>()},
    .Properties = {IdentProperty<&TPanel::SetBevelOuter, BevelIdents>(L"BevelOuter")}};

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 185, 41);
}

void TPanel::SetBevelOuter(TBevelCut value) {
  bevelOuter_ = value;
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TPanel::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
}

// The background is the panel's colour (erased by the platform); on it the bevel and the
// caption, when there are any.
void TPanel::WMPaint(TMessage&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  RECT r = ClientRect();
  if (bevelOuter_ == TBevelCut::bvRaised || bevelOuter_ == TBevelCut::bvLowered)
    DrawEdge(dc, &r, bevelOuter_ == TBevelCut::bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER,
             BF_RECT | BF_ADJUST);
  if (!Caption().empty()) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Font().Color()));
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    DrawTextW(dc, Caption().c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
  }
  EndPaint(Handle(), &ps);
}

}  // namespace vcl
