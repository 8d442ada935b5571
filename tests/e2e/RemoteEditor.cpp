#include "RemoteEditor.h"

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "Watchdog.h"
#include "WindowQuery.h"
#include "helpers/ScrollBarQuery.h"

namespace e2e {
namespace {

// Answers the query on the window's own thread: the probe is set as a message hook on that
// thread, so the system loads it into the program and calls it there while the thread handles
// the probe's message. No thread of the test's runs in the program: one would contend with the
// program's own for the loader's and the window system's locks, and under Wine that can
// deadlock both.
bool AskProbe(HWND window, void* query) {
  HMODULE probe = LoadLibraryW(ScrollBarProbePath().c_str());
  auto* hook = probe ? reinterpret_cast<HOOKPROC>(
                           reinterpret_cast<void*>(GetProcAddress(probe, SCROLL_BAR_PROBE_HOOK)))
                     : nullptr;
  if (!hook) {
    ADD_FAILURE() << "cannot load the scroll-bar probe " << Utf8(ScrollBarProbePath());
    return false;
  }
  HHOOK set =
      SetWindowsHookExW(WH_CALLWNDPROC, hook, probe, GetWindowThreadProcessId(window, nullptr));
  if (!set) {
    ADD_FAILURE() << "cannot set the scroll-bar probe on the program, error " << GetLastError();
    return false;
  }
  NoteStep("asking the scroll-bar probe in the program");
  SendTo(window, RegisterWindowMessageW(SCROLL_BAR_PROBE_MESSAGE), 0,
         reinterpret_cast<LPARAM>(query));
  UnhookWindowsHookEx(set);
  return true;
}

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

RemoteMemory::RemoteMemory(HANDLE process, size_t size)
    : process_(process),
      address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {
  if (!address_) ADD_FAILURE() << "cannot allocate in the program, error " << GetLastError();
}

RemoteMemory::~RemoteMemory() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

void RemoteMemory::Write(const void* data, size_t size) const {
  if (!address_ || !WriteProcessMemory(process_, address_, data, size, nullptr))
    ADD_FAILURE() << "cannot write into the program, error " << GetLastError();
}

void RemoteMemory::Read(void* data, size_t size) const {
  if (!address_ || !ReadProcessMemory(process_, address_, data, size, nullptr))
    ADD_FAILURE() << "cannot read from the program, error " << GetLastError();
}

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
  ScrollBarQuery query{};
  query.window = window;
  {
    RemoteMemory buffer(process, sizeof query);
    buffer.Write(&query, sizeof query);
    if (AskProbe(window, buffer.Address())) buffer.Read(&query, sizeof query);
  }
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
