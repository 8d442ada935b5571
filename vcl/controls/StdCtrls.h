// Standard controls made from the system's window classes: the push button and the edit
// controls' common ground.
#pragma once

#include "Controls.h"
#include "Strings.h"

namespace vcl {

class TButton : public TWinControl {
  VCL_CLASS(TButton)
 public:
  explicit TButton(TComponent* owner);

 protected:
  void CreateParams(TCreateParams& params) override;
};

enum class TBorderStyle : uint8_t { bsNone, bsSingle };

class TCustomEdit : public TWinControl {
  VCL_CLASS(TCustomEdit)
 public:
  explicit TCustomEdit(TComponent* owner);

  [[nodiscard]] TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  [[nodiscard]] bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  [[nodiscard]] bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // The most characters the user may type in. 0 sets none: a new window keeps the control's own
  // limit.
  [[nodiscard]] int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  // Gives the window the limit of MaxLength.
  virtual void ApplyMaxLength();
  // Sets a style property: a window that exists already is made again with it. If the window's
  // content cannot be carried across, the exception leaves the setting as it was.
  template <class T>
  void ChangeStyle(T& field, T value) {
    if (field == value) return;
    RecreateWnd([&field, value] { field = value; });
  }

  // The standard handling of a context-menu request: the control takes the focus (SetFocus
  // raises EInvalidOperation when it cannot), OnContextPopup may handle the request, and
  // otherwise the default handling gives it, unchanged, to the control's own window procedure;
  // the result is 1 when OnContextPopup handled it, else 0.
  void WMContextMenu(TMessage& message);

 private:
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  int maxLength_ = 0;
};

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit {
  VCL_CLASS(TCustomMemo)
 public:
  using TCustomEdit::TCustomEdit;

  [[nodiscard]] bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { ChangeStyle(wordWrap_, value); }
  [[nodiscard]] TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value) { ChangeStyle(scrollBars_, value); }
  [[nodiscard]] bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool value) { wantReturns_ = value; }
  [[nodiscard]] bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool value) { wantTabs_ = value; }
  bool WantsTabKey() const override { return wantTabs_; }

  [[nodiscard]] virtual TStrings& Lines() = 0;

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  bool wordWrap_ = true;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
};

}  // namespace vcl
