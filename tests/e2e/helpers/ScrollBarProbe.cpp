// Loaded into the program under test as a message hook, this answers one ScrollBarQuery per
// message of its own; it changes nothing in the program and passes every message on.
#include <windows.h>

#include "ProbeHook.h"
#include "ScrollBarQuery.h"

namespace {

void Answer(ScrollBarQuery& query) {
  query.horizontal.cbSize = sizeof query.horizontal;
  query.vertical.cbSize = sizeof query.vertical;
  query.horizontalRead = GetScrollBarInfo(query.window, OBJID_HSCROLL, &query.horizontal);
  query.verticalRead = GetScrollBarInfo(query.window, OBJID_VSCROLL, &query.vertical);
  query.answered = TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ScrollBarProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  return AnswerProbeQuery(SCROLL_BAR_PROBE_MESSAGE, &Answer, code, wParam, lParam);
}
