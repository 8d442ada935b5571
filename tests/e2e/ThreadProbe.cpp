#include "ThreadProbe.h"

#include <gtest/gtest.h>

#include "Encodings.h"
#include "RemoteMemory.h"
#include "Watchdog.h"
#include "WindowQuery.h"

namespace e2e {

// The probe is set as a message hook on the window's thread, so the system loads it into the
// program and calls it there while the thread handles the probe's message. No thread of the
// test's runs in the program: one would contend with the program's own for the loader's and the
// window system's locks, and under Wine that can deadlock both. A registered message is passed
// on as it is, unmarshalled, so its LPARAM stays an address in the program.
bool AskThreadProbe(const ThreadProbe& probe, HANDLE process, HWND window, void* query,
                    size_t size) {
  HMODULE library = LoadLibraryW(probe.Path.c_str());
  auto* hook =
      library
          ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, probe.Hook)))
          : nullptr;
  if (!hook) {
    ADD_FAILURE() << "cannot load " << probe.Description << " " << Utf8(probe.Path);
    return false;
  }
  HHOOK set =
      SetWindowsHookExW(WH_CALLWNDPROC, hook, library, GetWindowThreadProcessId(window, nullptr));
  if (!set) {
    ADD_FAILURE() << "cannot set " << probe.Description << " on the program, error "
                  << GetLastError();
    return false;
  }
  RemoteMemory buffer(process, size);
  buffer.Write(query, size);
  NoteStep(probe.Step);
  SendTo(window, RegisterWindowMessageW(probe.Message), 0,
         reinterpret_cast<LPARAM>(buffer.Address()));
  UnhookWindowsHookEx(set);
  buffer.Read(query, size);
  return true;
}

}  // namespace e2e
