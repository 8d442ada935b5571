// Event closures beyond TNotifyEvent (which the class model declares): an object and one of its
// methods.
#pragma once

#include <windows.h>

#include "Object.h"

namespace vcl {

// Raised before a control's context menu: the point in client coordinates, or (-1, -1) for a
// request without a position; setting handled stops the standard handling.
struct TContextPopupEvent {
  TObject* Data = nullptr;
  void (*Code)(TObject& self, TObject* sender, POINT mousePos, bool& handled) = nullptr;

  explicit operator bool() const { return Code != nullptr; }
  void operator()(TObject* sender, POINT mousePos, bool& handled) const {
    Code(*Data, sender, mousePos, handled);
  }
};

}  // namespace vcl
