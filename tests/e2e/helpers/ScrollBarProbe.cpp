// Loaded into the program under test, this answers one ScrollBarQuery per call; it changes
// nothing in the program.
#include <windows.h>

#include "ScrollBarQuery.h"

extern "C" __declspec(dllexport) DWORD WINAPI ReadScrollBars(void* parameter) {
  auto& query = *static_cast<ScrollBarQuery*>(parameter);
  query.horizontal.cbSize = sizeof query.horizontal;
  query.vertical.cbSize = sizeof query.vertical;
  query.horizontalRead = GetScrollBarInfo(query.window, OBJID_HSCROLL, &query.horizontal);
  query.verticalRead = GetScrollBarInfo(query.window, OBJID_VSCROLL, &query.vertical);
  return 1;
}
