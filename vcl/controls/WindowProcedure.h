// The one window procedure of every window that the platform makes, system controls and the
// hidden application window included, and the registration of the window classes that lead to
// it. A window knows its object from WM_NCCREATE on, through a window property set from
// CreateWindowExW's last argument; the procedure hands the object each message as a TMessage
// and answers with its Result. No exception leaves it: one catch serves every window and hands
// what it caught to the installed reporter (ExceptionReport.h).
#pragma once

#include <string_view>

#include <windows.h>

#include "Messages.h"

namespace vcl {

class TObject;

// The object behind a window, as the window procedure sees it. Its address as a TWindowObject
// is what CreateWindowExW must be given as its last argument.
class TWindowObject {
 public:
  // Handles one message of the window; message.Result is the window procedure's answer. May
  // raise: the window procedure reports the exception and answers with the Result set so far.
  virtual void WindowMessage(TMessage& message) = 0;
  // The window is the object's from WM_NCCREATE, its first message that can carry the object,
  // until WM_NCDESTROY, its last, once that message has been handled.
  virtual void WindowAttached(HWND hwnd) = 0;
  virtual void WindowDetached() = 0;
  // The object that an exception raised while handling a message is reported for.
  [[nodiscard]] virtual TObject* ReportedSender() = 0;

 protected:
  ~TWindowObject() = default;
};

// The object of a window of the platform's, or null.
[[nodiscard]] TWindowObject* WindowObjectOf(HWND hwnd);

// Registers the window class className (once: a class that exists already is kept) with the
// platform's window procedure, made from the system class systemClass when that is given, and
// otherwise with the class style and cursor given. Returns the procedure that handles what the
// platform does not: the system class's own, or DefWindowProcW. Raises EOutOfResources when
// the system class does not exist or the class cannot be registered.
[[nodiscard]] WNDPROC RegisterWindowClass(std::wstring_view className, const wchar_t* systemClass,
                                          UINT style, HCURSOR cursor);

}  // namespace vcl
