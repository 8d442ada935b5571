#include "Controls.h"

#include <algorithm>

#include "Consts.h"
#include "Exceptions.h"
#include "SystemError.h"

namespace vcl {

const TIdent AlignIdents[6] = {{L"alNone", 0}, {L"alTop", 1},   {L"alBottom", 2},
                               {L"alLeft", 3}, {L"alRight", 4}, {L"alClient", 5}};

const TClassInfo TControl::ClassInfo{
    .Name = L"TControl",
    .Parent = &TComponent::ClassInfo,
    .Properties = {
        IntProperty<&TControl::SetLeft>(L"Left"),
        IntProperty<&TControl::SetTop>(L"Top"),
        IntProperty<&TControl::SetWidth>(L"Width"),
        IntProperty<&TControl::SetHeight>(L"Height"),
        IdentProperty<&TControl::SetAlign, AlignIdents>(L"Align"),
        StringProperty<&TControl::SetCaption>(L"Caption"),
        IdentProperty<&TControl::SetColor, ColorIdents, true>(L"Color"),
        ObjectProperty<&TControl::Font>(L"Font"),
        BoolProperty<&TControl::SetParentFont>(L"ParentFont"),
        BoolProperty<&TControl::SetVisible>(L"Visible"),
    }};

const TClassInfo TWinControl::ClassInfo{
    .Name = L"TWinControl",
    .Parent = &TControl::ClassInfo,
    .Messages = {On<WM_SETFOCUS, &TWinControl::WMSetFocus>(),
                 On<WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged>(),
                 On<WM_ERASEBKGND, &TWinControl::WMEraseBkgnd>()},
    .Properties = {
        IntProperty<&TWinControl::SetTabOrder>(L"TabOrder"),
        BoolProperty<&TWinControl::SetTabStop>(L"TabStop"),
        BoolProperty<&TWinControl::SetEnabled>(L"Enabled"),
    }};

TWinControl* TopOf(TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TWinControl*>(control);
}

namespace {

// The keeper of the active control of the tree that control lies in: its form, or null.
TFocusKeeper* FocusKeeperOf(TControl* control) {
  return dynamic_cast<TFocusKeeper*>(TopOf(control));
}

}  // namespace

// ---- TControl ----

TControl::TControl(TComponent* owner) : TComponent(owner) {
  WindowProc = [this](TMessage& message) { WndProc(message); };
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) {
    parent_->InsertControl(this);
    ParentFontChanged();
  }
}

bool TControl::SetParentComponent(TComponent* parent) {
  auto* windowed = dynamic_cast<TWinControl*>(parent);
  if (!windowed) return false;
  SetParent(windowed);
  return true;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged();
}

void TControl::SetAlign(TAlign value) {
  if (align_ == value) return;
  align_ = value;
  if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool value) {
  visible_ = value;
}

void TControl::SetCaption(const std::wstring& value) {
  if (caption_ == value) return;
  caption_ = value;
  CaptionChanged();
}

void TControl::SetColor(TColor value) {
  if (color_ == value) return;
  color_ = value;
  ColorChanged();
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  font_.Assign(parent_->Font());
}

RECT TControl::ClientRect() {
  return {0, 0, width_, height_};
}

POINT TControl::ClientOrigin() {
  POINT origin = parent_ ? parent_->ClientOrigin() : POINT{0, 0};
  return {origin.x + left_, origin.y + top_};
}

POINT TControl::ScreenToClient(POINT screen) {
  const POINT origin = ClientOrigin();
  return {screen.x - origin.x, screen.y - origin.y};
}

void TControl::WndProc(TMessage& message) {
  Dispatch(message);
}

LRESULT TControl::Perform(UINT msg, int32_t wparam, LPARAM lparam) {
  TMessage message{msg, wparam, lparam, 0};
  WindowProc(message);
  return message.Result;
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Child windows go first, while this window still exists to be their parent.
  DestroyComponents();
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
  // The control leaves its parent here, while it is still a windowed control: by ~TControl it is
  // only a TControl, and the parent could no longer tell that its tab list and the form's active
  // control must forget it.
  SetParent(nullptr);
  DestroyHandle();
}

HWND TWinControl::Handle() {
  // The parent's window comes first, and making it makes the windows of its visible children,
  // this one's among them: only a window still missing after that is made here.
  if (!handle_ && Parent()) Parent()->HandleNeeded();
  if (!handle_) {
    CreateWnd();
    HandleCreated();
    CreateChildHandles();
    AlignControls();
  }
  return handle_.Get();
}

void TWinControl::CreateChildHandles() {
  for (TWinControl* child : tabList_) {
    if (!child->Visible()) continue;
    child->HandleNeeded();
    child->CreateChildHandles();
  }
}

TWinControl* TWinControl::FromHandle(HWND hwnd) {
  return dynamic_cast<TWinControl*>(WindowObjectOf(hwnd));
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.WinClassName = ClassName();
  params.Caption = Caption();
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) params.Style |= WS_VISIBLE;
  if (tabStop_) params.Style |= WS_TABSTOP;
  if (!enabled_) params.Style |= WS_DISABLED;
  params.X = left_;
  params.Y = top_;
  params.Width = width_;
  params.Height = height_;
  params.Cursor = LoadCursorW(nullptr, IDC_ARROW);
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  DefWndProc = RegisterWindowClass(params.WinClassName, params.SystemClass, params.ClassStyle,
                                   params.Cursor);
  HWND parentWindow = Parent() ? Parent()->Handle() : params.WndParent;
  // The window procedure finds the control through the address of its TWindowObject.
  HWND hwnd =
      CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                      params.Style, params.X, params.Y, params.Width, params.Height, parentWindow,
                      nullptr, HInstance(), static_cast<TWindowObject*>(this));
  if (!hwnd) RaiseLastError<EOutOfResources>(consts::SWindowCreateError, params.WinClassName);
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
  UpdateBoundsFromWindow();
}

void TWinControl::DestroyHandle() {
  for (TControl* child : controls_)
    if (auto* win = dynamic_cast<TWinControl*>(child)) win->DestroyHandle();
  handle_.Destroy();
}

void TWinControl::RecreateWnd(const std::function<void()>& change) {
  if (!handle_) {
    if (change) change();
    return;
  }
  SaveContent();
  if (change) change();
  DestroyHandle();
  HandleNeeded();
  RestoreContent();
}

void TWinControl::UpdateBoundsFromWindow() {
  RECT r;
  GetWindowRect(handle_.Get(), &r);
  if (Parent()) MapWindowPoints(HWND_DESKTOP, Parent()->Handle(), reinterpret_cast<POINT*>(&r), 2);
  left_ = r.left;
  top_ = r.top;
  width_ = r.right - r.left;
  height_ = r.bottom - r.top;
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    tabList_.push_back(win);
  }
  if (control->Align() != TAlign::alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
  if (auto* win = dynamic_cast<TWinControl*>(control)) {
    std::erase(tabList_, win);
    if (TFocusKeeper* form = FocusKeeperOf(this)) form->ControlRemoved(win);
    win->DestroyHandle();
  }
  std::erase(controls_, control);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  std::erase(list, this);
  const size_t at =
      std::clamp<size_t>(value < 0 ? list.size() : static_cast<size_t>(value), 0, list.size());
  list.insert(list.begin() + static_cast<ptrdiff_t>(at), this);
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  if (handle_) {
    LONG style = GetWindowLongW(handle_.Get(), GWL_STYLE);
    SetWindowLongW(handle_.Get(), GWL_STYLE, value ? style | WS_TABSTOP : style & ~WS_TABSTOP);
  }
}

void TWinControl::SetEnabled(bool value) {
  enabled_ = value;
  if (handle_) EnableWindow(handle_.Get(), value);
}

bool TWinControl::CanFocus() {
  TWinControl* form = TopOf(this);
  if (!dynamic_cast<TFocusKeeper*>(form) || !form->Visible() || !form->Enabled()) return false;
  for (TWinControl* c = this; c && c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TFocusKeeper* form = FocusKeeperOf(this)) {
    form->FocusControl(this);
  } else if (CanFocus()) {
    ::SetFocus(Handle());
  }
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
  for (TWinControl* child : tabList_) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const size_t n = list.size();
  if (n == 0) return nullptr;
  size_t at = std::find(list.begin(), list.end(), current) - list.begin();
  if (at == n) at = forward ? n - 1 : 0;  // no current control: start from the first
  for (size_t step = 1; step <= n; ++step) {
    TWinControl* candidate = list[forward ? (at + step) % n : (at + n - step) % n];
    if (candidate == current) break;
    if ((!checkTabStop || candidate->TabStop()) && candidate->CanFocus()) return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

RECT TWinControl::ClientRect() {
  if (!handle_) return TControl::ClientRect();
  RECT r;
  GetClientRect(handle_.Get(), &r);
  return r;
}

POINT TWinControl::ClientOrigin() {
  if (!handle_) return TControl::ClientOrigin();
  POINT origin{0, 0};
  ::ClientToScreen(handle_.Get(), &origin);
  return origin;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (handle_) {
    SetWindowPos(handle_.Get(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    TControl::SetBounds(left, top, width, height);
  }
}

void TWinControl::BoundsChanged() {
  AlignControls();
  if (Parent() && Align() != TAlign::alNone) Parent()->AlignControls();
}

void TWinControl::SetVisible(bool value) {
  TControl::SetVisible(value);
  if (handle_) ShowWindow(handle_.Get(), value ? SW_SHOW : SW_HIDE);
}

void TWinControl::CaptionChanged() {
  if (handle_) SetWindowTextW(handle_.Get(), Caption().c_str());
}

void TWinControl::FontChanged() {
  if (handle_)
    SendMessageW(handle_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
  for (TControl* child : controls_) child->ParentFontChanged();
}

void TWinControl::AlignControls() {
  if (aligning_) return;
  aligning_ = true;
  RECT r = ClientRect();
  for (TAlign align :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
    for (TControl* c : controls_) {
      if (!c->Visible() || c->Align() != align) continue;
      const int w = std::max(0, static_cast<int>(r.right - r.left));
      const int h = std::max(0, static_cast<int>(r.bottom - r.top));
      switch (align) {
        case TAlign::alTop:
          c->SetBounds(r.left, r.top, w, c->Height());
          r.top += c->Height();
          break;
        case TAlign::alBottom:
          c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
          r.bottom -= c->Height();
          break;
        case TAlign::alLeft:
          c->SetBounds(r.left, r.top, c->Width(), h);
          r.left += c->Width();
          break;
        case TAlign::alRight:
          c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
          r.right -= c->Width();
          break;
        default:
          c->SetBounds(r.left, r.top, w, h);
          break;
      }
    }
  }
  aligning_ = false;
}

// A context-menu request goes on to the parent from here too: the window's own procedure ends in
// DefWindowProcW, which sends WM_CONTEXTMENU on to a child window's parent. The parent is not
// offered it here as well, or it would get each request twice.
void TWinControl::DefaultHandler(TMessage& message) {
  if (!handle_) return;
  message.Result =
      CallWindowProcW(DefWndProc, handle_.Get(), message.Msg, message.WParam, message.LParam);
}

void TWinControl::WMSetFocus(TMessage& message) {
  // A form's own focus is the form's business (TCustomForm::WMSetFocus).
  if (TopOf(this) != this) {
    if (TFocusKeeper* form = FocusKeeperOf(this)) form->FocusChanged(this);
  }
  DefaultHandler(message);
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
  DefaultHandler(message);
  const int oldWidth = width_, oldHeight = height_;
  UpdateBoundsFromWindow();
  if (width_ != oldWidth || height_ != oldHeight) AlignControls();
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
  if (DefWndProc != DefWindowProcW) {
    DefaultHandler(message);
    return;
  }
  // Windows of the platform's own classes have no class brush: they paint their colour here.
  RECT r;
  GetClientRect(handle_.Get(), &r);
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  message.Result = 1;
}

}  // namespace vcl
