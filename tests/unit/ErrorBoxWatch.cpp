#include "ErrorBoxWatch.h"

#include <cwchar>

#include "Application.h"
#include "Unicode.h"

namespace {

TBoxSight sight;

BOOL CALLBACK FindBox(HWND hwnd, LPARAM found) {
  wchar_t className[16] = L"";
  GetClassNameW(hwnd, className, 16);
  if (IsWindowVisible(hwnd) && wcscmp(className, L"#32770") == 0) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The message is the static control with the longest text; the icon is a static control too.
BOOL CALLBACK ReadControl(HWND control, LPARAM) {
  wchar_t className[16] = L"";
  GetClassNameW(control, className, 16);
  if (wcscmp(className, L"Static") == 0) {
    if ((GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      sight.Icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
    } else if (GetWindowTextLengthW(control) > lstrlenW(sight.Text)) {
      GetWindowTextW(control, sight.Text, 256);
    }
  } else if (wcscmp(className, L"Button") == 0 && IsWindowVisible(control)) {
    ++(GetDlgCtrlID(control) == IDOK ? sight.OkButtons : sight.OtherButtons);
  }
  return TRUE;
}

void CALLBACK LookForTheBox(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box || sight.Seen) return;
  sight.Seen = true;
  sight.Owner = GetWindow(box, GW_OWNER);
  GetWindowTextW(box, sight.Caption, 128);
  EnumChildWindows(box, &ReadControl, 0);
  for (int i = 0; i < TBoxSight::kWatched; ++i)
    if (sight.Watched[i]) sight.EnabledWhileShown[i] = IsWindowEnabled(sight.Watched[i]);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

TBoxSight WatchForBox(const std::function<void()>& action, std::initializer_list<HWND> watched) {
  sight = TBoxSight{};
  int i = 0;
  for (HWND hwnd : watched)
    if (i < TBoxSight::kWatched) sight.Watched[i++] = hwnd;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &LookForTheBox);
  action();
  KillTimer(nullptr, timer);
  return sight;
}

TBoxSight Report(const std::function<void()>& throwIt, std::initializer_list<HWND> watched,
                 std::atomic<bool>* failAllocations) {
  return WatchForBox(
      [&] {
        try {
          throwIt();
        } catch (...) {
          if (failAllocations) *failAllocations = true;
          vcl::Application->HandleException(nullptr);
          if (failAllocations) *failAllocations = false;
        }
      },
      watched);
}
