// A window that its wrapper created and destroys; a window destroyed by the system (with its
// parent, say) is forgotten, never destroyed twice.
#pragma once

#include <windows.h>

namespace vcl {

class TWindowHandle {
 public:
  TWindowHandle() = default;
  TWindowHandle(const TWindowHandle&) = delete;
  TWindowHandle& operator=(const TWindowHandle&) = delete;
  ~TWindowHandle() { Destroy(); }

  [[nodiscard]] HWND Get() const { return hwnd_; }
  explicit operator bool() const { return hwnd_ != nullptr; }

  void Adopt(HWND hwnd) { hwnd_ = hwnd; }
  // The window is gone (WM_NCDESTROY): drop it without destroying it.
  void Forget() { hwnd_ = nullptr; }
  // The handle stays valid while the window receives its last messages (WM_DESTROY and
  // WM_NCDESTROY, whose handling calls Forget).
  void Destroy() {
    if (hwnd_) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }

 private:
  HWND hwnd_ = nullptr;
};

}  // namespace vcl
