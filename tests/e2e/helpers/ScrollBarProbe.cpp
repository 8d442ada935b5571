// Loaded into the program under test as a message hook, this answers one ScrollBarQuery per
// message of its own; it changes nothing in the program and passes every message on.
#include <windows.h>

#include "ProbeHook.h"
#include "ScrollBarQuery.h"

namespace {

void Answer(ScrollBarQuery& query) {
  query.Horizontal.cbSize = sizeof query.Horizontal;
  query.Vertical.cbSize = sizeof query.Vertical;
  query.HorizontalRead = GetScrollBarInfo(query.Window, OBJID_HSCROLL, &query.Horizontal);
  query.VerticalRead = GetScrollBarInfo(query.Window, OBJID_VSCROLL, &query.Vertical);
  query.Answered = TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ScrollBarProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  return AnswerProbeQuery(SCROLL_BAR_PROBE_MESSAGE, &Answer, code, wParam, lParam);
}
