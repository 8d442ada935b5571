// Forms: top-level windows built from a stored layout, with their first placement, their
// window state, their active control and their close handling.
#pragma once

#include "Controls.h"
#include "FormStyles.h"

namespace vcl {

// A form's own scroll bar; this platform's forms never show one (there is no auto-scrolling),
// so only the stored setting is kept.
class TControlScrollBar : public TPersistent {
  VCL_CLASS(TControlScrollBar)
 public:
  [[nodiscard]] bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }

 private:
  bool visible_ = true;
};

class TScrollingWinControl : public TWinControl {
  VCL_CLASS(TScrollingWinControl)
 public:
  using TWinControl::TWinControl;
  [[nodiscard]] TControlScrollBar& HorzScrollBar() { return horzScrollBar_; }
  [[nodiscard]] TControlScrollBar& VertScrollBar() { return vertScrollBar_; }

 private:
  TControlScrollBar horzScrollBar_;
  TControlScrollBar vertScrollBar_;
};

enum class TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

// A form keeps its active control: it is the focus keeper of the controls on it.
class TCustomForm : public TScrollingWinControl, public TFocusKeeper {
  VCL_CLASS(TCustomForm)
 public:
  explicit TCustomForm(TComponent* owner);

  // Construction proper, once the object is complete: reads the stored layout named after the
  // form's class (RT_RCDATA, the name compared without regard to case), then runs OnCreate.
  // Raises EResNotFound when there is no layout, EInvalidLayout when it is damaged; an exception
  // from OnCreate is reported and construction goes on.
  void Construct();

  [[nodiscard]] TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value) { borderIcons_ = value; }
  [[nodiscard]] TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }
  [[nodiscard]] TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  [[nodiscard]] TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value);
  [[nodiscard]] int ClientWidth();
  [[nodiscard]] int ClientHeight();
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  [[nodiscard]] bool OldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool value) { oldCreateOrder_ = value; }
  // Whether the layout is scaled to the screen's resolution. Only unscaled layouts are
  // supported: sizes and fonts are used in pixels as stored.
  [[nodiscard]] bool Scaled() const { return scaled_; }
  void SetScaled(bool value) { scaled_ = value; }

  TNotifyEvent OnCreate;
  void SetOnCreate(TNotifyEvent handler) { OnCreate = handler; }

  [[nodiscard]] TWinControl* ActiveControl() const { return activeControl_; }
  void Show();
  void Hide() { SetVisible(false); }
  void Close();

  void SetVisible(bool value) override;
  RECT ClientRect() override;

  // Focus bookkeeping, called by the form's controls.
  void FocusControl(TWinControl* control) override;
  void FocusChanged(TWinControl* control) override;
  void ControlRemoved(TWinControl* control) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;

 private:
  void ApplyClientSize();
  void PlaceAtFirstShowing();
  void SetWindowFocus();
  void DoCreate();
  void WMClose(TMessage& message);
  void WMActivate(TMessage& message);
  void WMSetFocus(TMessage& message);

  TBorderIcons borderIcons_ = (1 << biSystemMenu) | (1 << biMinimize) | (1 << biMaximize);
  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TPosition position_ = TPosition::poDefaultPosOnly;
  TWindowState windowState_ = TWindowState::wsNormal;
  int clientWidth_ = -1;  // -1: not set; the window keeps its size
  int clientHeight_ = -1;
  bool oldCreateOrder_ = false;
  bool scaled_ = true;
  TWinControl* activeControl_ = nullptr;
};

class TForm : public TCustomForm {
  VCL_CLASS(TForm)
 public:
  using TCustomForm::TCustomForm;
};

// The form that a control lies on, or null.
[[nodiscard]] TCustomForm* GetParentForm(TControl* control);

}  // namespace vcl
