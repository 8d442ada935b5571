// The application's hidden window: a top-level window that is never shown. It owns the forms
// that do not carry a taskbar button themselves and the error boxes shown while no window of the
// program is active, and it is a window of the program's own for Windows to end the session
// with. Its messages take the road of every control's (WindowProcedure.h).
#pragma once

#include <string>

#include "Controls.h"

namespace vcl {

class TApplicationWindow : public TWinControl {
  VCL_CLASS(TApplicationWindow)
 public:
  // A window with the application's title and icons, at the system's big and small sizes.
  TApplicationWindow(const std::wstring& title, HICON icon, HICON smallIcon);

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;

 private:
  void WMClose(TMessage& message);

  HICON icon_;
  HICON smallIcon_;
};

}  // namespace vcl
