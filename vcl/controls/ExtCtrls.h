// The panel: a container of the platform's own window class that paints its colour, an
// optional bevel and an optional centred caption.
#pragma once

#include "Controls.h"

namespace vcl {

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
  VCL_CLASS(TPanel)
 public:
  explicit TPanel(TComponent* owner);

  [[nodiscard]] TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);

 protected:
  void CreateParams(TCreateParams& params) override;

 private:
  void WMPaint(TMessage& message);

  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
};

}  // namespace vcl
