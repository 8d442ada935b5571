// Loaded into the program under test as a message hook, this answers one IconQuery per message
// of its own: the image sizes of the window's big and small icons, and, for a message box, which
// standard icon it shows. It changes nothing in the program and passes every message on.
#include <windows.h>

#include "IconQuery.h"
#include "ProbeHook.h"

namespace {

// The icon's image size: its colour bitmap's, or for a monochrome icon half its mask's height.
void ReadIcon(HICON icon, IconQueryIcon& answer) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return;
  BITMAP bitmap{};
  if (GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap)) {
    answer.Read = TRUE;
    answer.Width = bitmap.bmWidth;
    answer.Height = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  answer.SystemDefault = icon == LoadIconW(nullptr, IDI_APPLICATION);
}

BOOL CALLBACK FindIconControl(HWND control, LPARAM found) {
  wchar_t className[16] = L"";
  GetClassNameW(control, className, 16);
  if (lstrcmpiW(className, L"Static") != 0 ||
      (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
    return TRUE;
  *reinterpret_cast<HICON*>(found) =
      reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
  return FALSE;
}

// The system's standard icons are shared: a box shows the very handle that LoadIcon gives.
LONG StandardIconOf(HWND box) {
  HICON shown = nullptr;
  EnumChildWindows(box, &FindIconControl, reinterpret_cast<LPARAM>(&shown));
  if (!shown) return 0;
  for (WORD id = 32512; id <= 32516; ++id)  // IDI_APPLICATION to IDI_ASTERISK
    if (shown == LoadIconW(nullptr, MAKEINTRESOURCEW(id))) return id;
  return -1;
}

void Answer(IconQuery& query) {
  ReadIcon(reinterpret_cast<HICON>(SendMessageW(query.Window, WM_GETICON, ICON_BIG, 0)), query.Big);
  ReadIcon(reinterpret_cast<HICON>(SendMessageW(query.Window, WM_GETICON, ICON_SMALL, 0)),
           query.Small);
  query.BoxIcon = StandardIconOf(query.Window);
  query.Answered = TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    IconProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  return AnswerProbeQuery(ICON_PROBE_MESSAGE, &Answer, code, wParam, lParam);
}
