#include "WindowProcedure.h"

#include <string>

#include "Consts.h"
#include "ExceptionReport.h"
#include "Exceptions.h"
#include "Module.h"
#include "SystemError.h"

namespace vcl {

namespace {

// The window property that links a window to its object.
constexpr wchar_t kObjectProperty[] = L"RtfView.Control";

// The object that a window's first message brings, written down for the window's later ones.
TWindowObject* AttachObject(HWND hwnd, LPARAM createStruct) {
  auto* object = static_cast<TWindowObject*>(
      reinterpret_cast<const CREATESTRUCTW*>(createStruct)->lpCreateParams);
  if (!object) return nullptr;
  SetPropW(hwnd, kObjectProperty, object);
  object->WindowAttached(hwnd);
  return object;
}

void DetachObject(HWND hwnd, TWindowObject& object) {
  RemovePropW(hwnd, kObjectProperty);
  object.WindowDetached();
}

LRESULT CALLBACK StdWndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  TWindowObject* object = msg == WM_NCCREATE ? AttachObject(hwnd, lparam) : WindowObjectOf(hwnd);
  // Messages before WM_NCCREATE (WM_GETMINMAXINFO for a top-level window) have no object yet.
  if (!object) return DefWindowProcW(hwnd, msg, wparam, lparam);

  // WParam is signed in the platform's message record, unsigned in the system's: the same bits.
  TMessage message{msg, static_cast<int32_t>(wparam), lparam, 0};
  try {
    object->WindowMessage(message);
  } catch (...) {
    ReportException(object->ReportedSender());
  }
  // The window's last message, whatever its handling did: the object forgets the window.
  if (msg == WM_NCDESTROY) DetachObject(hwnd, *object);
  return message.Result;
}

}  // namespace

TWindowObject* WindowObjectOf(HWND hwnd) {
  return hwnd ? static_cast<TWindowObject*>(GetPropW(hwnd, kObjectProperty)) : nullptr;
}

WNDPROC RegisterWindowClass(std::wstring_view className, const wchar_t* systemClass, UINT style,
                            HCURSOR cursor) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  WNDPROC defaultProc = DefWindowProcW;
  if (systemClass) {
    if (!GetClassInfoExW(nullptr, systemClass, &wc))
      RaiseLastError<EOutOfResources>(consts::SWindowClassError, systemClass);
    defaultProc = wc.lpfnWndProc;
  } else {
    wc.style = style;
    wc.hCursor = cursor;
  }
  const std::wstring name(className);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(HInstance(), name.c_str(), &existing)) return defaultProc;
  wc.cbSize = sizeof wc;
  wc.style &= ~CS_GLOBALCLASS;
  wc.lpfnWndProc = StdWndProc;
  wc.hInstance = HInstance();
  wc.lpszClassName = name.c_str();
  if (!RegisterClassExW(&wc)) RaiseLastError<EOutOfResources>(consts::SWindowClassError, name);
  return defaultProc;
}

}  // namespace vcl
