// Loaded into the program under test as a message hook, this answers one ScrollBarQuery per
// message of its own; it changes nothing in the program and passes every message on.
#include <windows.h>

#include "ScrollBarQuery.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ScrollBarProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT probeMessage = RegisterWindowMessageW(SCROLL_BAR_PROBE_MESSAGE);
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == probeMessage && sent->lParam) {
    auto& query = *reinterpret_cast<ScrollBarQuery*>(sent->lParam);
    query.horizontal.cbSize = sizeof query.horizontal;
    query.vertical.cbSize = sizeof query.vertical;
    query.horizontalRead = GetScrollBarInfo(query.window, OBJID_HSCROLL, &query.horizontal);
    query.verticalRead = GetScrollBarInfo(query.window, OBJID_VSCROLL, &query.vertical);
    query.answered = TRUE;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
