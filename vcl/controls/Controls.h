// Controls and windowed controls: bounds, alignment, parent font, tab order and focus, and the
// road of a window message: the window procedure (WindowProcedure.h) builds a TMessage,
// WindowProc (by default WndProc) hands it to Dispatch, which calls the handler from the class's
// table or DefaultHandler, which ends in the window's own previous procedure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "Component.h"
#include "Events.h"
#include "Graphics.h"
#include "Module.h"
#include "WindowHandle.h"
#include "WindowProcedure.h"

namespace vcl {

class TWinControl;

enum class TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
extern const TIdent AlignIdents[6];

// How a windowed control's window is made: CreateParams fills it in, CreateWnd uses it.
struct TCreateParams {
  // The window class's name: the control's class name unless the control gives another.
  std::wstring WinClassName;
  std::wstring Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  // The system window class that this control's class is made from ("BUTTON"), or null for a
  // window class of the platform's own.
  const wchar_t* SystemClass = nullptr;
  UINT ClassStyle = CS_DBLCLKS;
  HCURSOR Cursor = nullptr;
};

class TControl : public TComponent {
  VCL_CLASS(TControl)
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  [[nodiscard]] TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // A control that a stored layout names inside a windowed control becomes its child.
  [[nodiscard]] bool SetParentComponent(TComponent* parent) override;

  [[nodiscard]] int Left() const { return left_; }
  [[nodiscard]] int Top() const { return top_; }
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  [[nodiscard]] TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  [[nodiscard]] bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  [[nodiscard]] const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& value);
  [[nodiscard]] TColor Color() const { return color_; }
  void SetColor(TColor value);
  [[nodiscard]] TFont& Font() { return font_; }
  [[nodiscard]] bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  // Client area geometry: ClientRect is (0, 0, width, height) of the client area; ClientOrigin
  // is the screen position of its top-left corner.
  [[nodiscard]] virtual RECT ClientRect();
  [[nodiscard]] virtual POINT ClientOrigin();
  [[nodiscard]] POINT ScreenToClient(POINT screen);

  // Message processing. WindowProc may be replaced (to watch a control's messages); by
  // default it is WndProc.
  std::function<void(TMessage&)> WindowProc;
  virtual void WndProc(TMessage& message);
  LRESULT Perform(UINT msg, int32_t wparam, LPARAM lparam);

  TContextPopupEvent OnContextPopup;

  // The parent's font changed, or the control was given a parent.
  void ParentFontChanged();

 protected:
  virtual void BoundsChanged() {}
  virtual void CaptionChanged() {}
  virtual void ColorChanged() {}
  virtual void FontChanged() {}

  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

 private:
  TWinControl* parent_ = nullptr;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  std::wstring caption_;
  TColor color_ = clBtnFace;
  TFont font_;
  bool parentFont_ = true;
};

// A control with a window of its own, which it makes on first need and whose messages it handles
// (the window procedure's TWindowObject).
class TWinControl : public TControl, public TWindowObject {
  VCL_CLASS(TWinControl)
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  // The window, created on first need (the parent's first).
  [[nodiscard]] HWND Handle();
  [[nodiscard]] bool HandleAllocated() const { return static_cast<bool>(handle_); }
  void HandleNeeded() { (void)Handle(); }
  // Makes the windows of every visible control inside this one that has none yet, as a window
  // about to be shown needs them all.
  void CreateChildHandles();
  // Destroys the window and makes it again with the current settings; content that the window
  // holds is carried across (SaveContent, RestoreContent). change, when given, makes the setting
  // that needs the new window, once the content is saved: a content that cannot be saved
  // (SaveContent raises) leaves the window and the setting as they were.
  void RecreateWnd(const std::function<void()>& change = {});
  // The control whose window this is, or null.
  [[nodiscard]] static TWinControl* FromHandle(HWND hwnd);

  [[nodiscard]] size_t ControlCount() const { return controls_.size(); }
  [[nodiscard]] TControl* Controls(size_t index) const { return controls_[index]; }

  [[nodiscard]] int TabOrder() const;
  void SetTabOrder(int value);
  [[nodiscard]] bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  [[nodiscard]] bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  [[nodiscard]] bool CanFocus();
  // Makes this control the form's active control and gives it the keyboard focus; raises
  // EInvalidOperation when it cannot take the focus.
  virtual void SetFocus();
  // Whether the Tab key is the control's own (else it moves the focus).
  [[nodiscard]] virtual bool WantsTabKey() const { return false; }

  // The controls in tab order, depth first through the containers.
  void GetTabOrderList(std::vector<TWinControl*>& list);
  [[nodiscard]] TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop);
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

  RECT ClientRect() override;
  POINT ClientOrigin() override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetVisible(bool value) override;
  void DefaultHandler(TMessage& message) override;

  // Lays the aligned child controls out: top, bottom, left, right, then client.
  void AlignControls();

 protected:
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  void DestroyHandle();
  // Called around RecreateWnd, so that a control can carry its content across. Each raises when
  // it cannot do its part, so that content is never lost without a word.
  virtual void SaveContent() {}
  virtual void RestoreContent() {}
  // Called once the window exists, before its children are made.
  virtual void HandleCreated() {}

  void CaptionChanged() override;
  void FontChanged() override;
  void BoundsChanged() override;

  // The procedure that handles what the platform does not: the system class's own for a
  // control made from one, DefWindowProcW otherwise.
  WNDPROC DefWndProc = DefWindowProcW;

 private:
  friend class TControl;

  // The window procedure's side.
  void WindowMessage(TMessage& message) override { WindowProc(message); }
  void WindowAttached(HWND hwnd) override { handle_.Adopt(hwnd); }
  void WindowDetached() override { handle_.Forget(); }
  TObject* ReportedSender() override { return this; }

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void UpdateBoundsFromWindow();
  void WMSetFocus(TMessage& message);
  void WMWindowPosChanged(TMessage& message);
  void WMEraseBkgnd(TMessage& message);

  TWindowHandle handle_;
  std::vector<TControl*> controls_;    // parented here; owned by their owners
  std::vector<TWinControl*> tabList_;  // windowed children in tab order
  bool tabStop_ = false;
  bool enabled_ = true;
  bool aligning_ = false;
};

// The control at the top of a tree of controls that keeps track of the tree's active control: a
// form (forms/Forms.h). The controls tell it where the focus goes and which of them leaves.
class TFocusKeeper {
 public:
  // Makes control the active control and gives it the keyboard focus; raises EInvalidOperation
  // when it cannot take the focus.
  virtual void FocusControl(TWinControl* control) = 0;
  // The keyboard focus went to control.
  virtual void FocusChanged(TWinControl* control) = 0;
  // control leaves the tree, with whatever it holds.
  virtual void ControlRemoved(TWinControl* control) = 0;

 protected:
  ~TFocusKeeper() = default;
};

// The top of the tree that control lies in, when it is a windowed control (a form, for a control
// on one); null otherwise.
[[nodiscard]] TWinControl* TopOf(TControl* control);

}  // namespace vcl
