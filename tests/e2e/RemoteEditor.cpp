#include "RemoteEditor.h"

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "Watchdog.h"
#include "WindowQuery.h"
#include "helpers/ScrollBarQuery.h"

namespace e2e {
namespace {

// Runs function(parameter) on a new thread in the process and returns the thread's exit code.
DWORD RunRemoteThread(HANDLE process, LPTHREAD_START_ROUTINE function, void* parameter) {
  NoteStep("running a thread of the test's in the program");
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, function, parameter, 0, nullptr);
  if (!thread) {
    ADD_FAILURE() << "cannot start a thread in the program, error " << GetLastError();
    return 0;
  }
  DWORD code = 0;
  if (WaitForSingleObject(thread, 30'000) != WAIT_OBJECT_0)
    ADD_FAILURE() << "the thread in the program did not finish";
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

// The probe's entry point in the program: loaded there by LoadLibraryW (kernel32 lies at the
// same address in every process), at the entry's offset from the start of the library.
LPTHREAD_START_ROUTINE ProbeEntryIn(HANDLE process) {
  const std::wstring path = ScrollBarProbePath();
  RemoteMemory name(process, (path.size() + 1) * sizeof(wchar_t));
  name.Write(path.c_str(), (path.size() + 1) * sizeof(wchar_t));
  auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
  const DWORD remoteBase = RunRemoteThread(process, loadLibrary, name.Address());
  HMODULE local = LoadLibraryW(path.c_str());
  if (!remoteBase || !local) {
    ADD_FAILURE() << "cannot load the scroll-bar probe " << Utf8(path);
    return nullptr;
  }
  auto* entry = reinterpret_cast<char*>(
      reinterpret_cast<void*>(GetProcAddress(local, SCROLL_BAR_PROBE_ENTRY)));
  if (!entry) {
    ADD_FAILURE() << "the scroll-bar probe has no entry " << SCROLL_BAR_PROBE_ENTRY;
    return nullptr;
  }
  const uintptr_t offset = entry - reinterpret_cast<char*>(local);
  return reinterpret_cast<LPTHREAD_START_ROUTINE>(remoteBase + offset);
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
  if (LPTHREAD_START_ROUTINE entry = ProbeEntryIn(process)) {
    RemoteMemory buffer(process, sizeof query);
    buffer.Write(&query, sizeof query);
    RunRemoteThread(process, entry, buffer.Address());
    buffer.Read(&query, sizeof query);
  }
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
