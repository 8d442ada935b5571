#include "RemoteEditor.h"

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "RemoteMemory.h"
#include "ThreadProbe.h"
#include "WindowQuery.h"
#include "helpers/ScrollBarQuery.h"

namespace e2e {
namespace {

ScrollBarState StateOf(BOOL read, const SCROLLBARINFO& info, DWORD style, DWORD styleBit) {
  // A bar is disabled as a whole (rgstate[0]) or, as Wine reports it, through both its arrows.
  const bool bothArrowsOff =
      (info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) && (info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE);
  ScrollBarState state;
  state.read = read != FALSE;
  state.shown = read && (style & styleBit) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE) &&
                info.rcScrollBar.right > info.rcScrollBar.left &&
                info.rcScrollBar.bottom > info.rcScrollBar.top;
  state.enabled = read && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && !bothArrowsOff;
  return state;
}

}  // namespace

std::wstring EditorText(HWND editor) {
  return WithLfBreaks(WindowText(editor));
}

CHARFORMAT2W SelectionFormat(HANDLE process, HWND editor, int start, int end) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  RemoteMemory buffer(process, sizeof format);
  buffer.Write(&format, sizeof format);
  SendTo(editor, EM_SETSEL, start, end);
  // Not a message the system marshals: the pointer is used as it is, in the program's memory.
  SendTo(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(buffer.Address()));
  buffer.Read(&format, sizeof format);
  return format;
}

ScrollBars ReadScrollBars(HANDLE process, HWND window) {
  const ThreadProbe probe{.path = ScrollBarProbePath(),
                          .hook = SCROLL_BAR_PROBE_HOOK,
                          .message = SCROLL_BAR_PROBE_MESSAGE,
                          .description = "the scroll-bar probe",
                          .step = "asking the scroll-bar probe in the program"};
  ScrollBarQuery query{};
  query.window = window;
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.answered) ADD_FAILURE() << "the scroll-bar probe did not answer in the program";
  const DWORD style = Style(window);
  return {StateOf(query.horizontalRead, query.horizontal, style, WS_HSCROLL),
          StateOf(query.verticalRead, query.vertical, style, WS_VSCROLL)};
}

std::string Describe(const ScrollBarState& state) {
  if (!state.read) return "unreadable";
  return std::string(state.shown ? "shown" : "hidden") + ", " +
         (state.enabled ? "enabled" : "disabled");
}

}  // namespace e2e
