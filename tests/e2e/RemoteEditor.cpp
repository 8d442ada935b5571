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
  state.Read = read != FALSE;
  state.Shown = read && (style & styleBit) && !(info.rgstate[0] & STATE_SYSTEM_INVISIBLE) &&
                info.rcScrollBar.right > info.rcScrollBar.left &&
                info.rcScrollBar.bottom > info.rcScrollBar.top;
  state.Enabled = read && !(info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) && !bothArrowsOff;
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
  const ThreadProbe probe{.Path = ScrollBarProbePath(),
                          .Hook = SCROLL_BAR_PROBE_HOOK,
                          .Message = SCROLL_BAR_PROBE_MESSAGE,
                          .Description = "the scroll-bar probe",
                          .Step = "asking the scroll-bar probe in the program"};
  ScrollBarQuery query{};
  query.Window = window;
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.Answered) ADD_FAILURE() << "the scroll-bar probe did not answer in the program";
  const DWORD style = Style(window);
  return {StateOf(query.HorizontalRead, query.Horizontal, style, WS_HSCROLL),
          StateOf(query.VerticalRead, query.Vertical, style, WS_VSCROLL)};
}

std::string Describe(const ScrollBarState& state) {
  if (!state.Read) return "unreadable";
  return std::string(state.Shown ? "shown" : "hidden") + ", " +
         (state.Enabled ? "enabled" : "disabled");
}

}  // namespace e2e
