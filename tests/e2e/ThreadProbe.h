// Questions that only the program's own GUI thread can answer (a window's scroll-bar state, a
// class as that thread finds it), asked through a probe library in tests/e2e/helpers.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

namespace e2e {

// A probe: a message hook that answers a query whose address, in the program's memory, comes
// as the LPARAM of a registered message of its own.
struct ThreadProbe {
  std::wstring Path;        // the library
  const char* Hook;         // its exported hook procedure
  const wchar_t* Message;   // the registered message's name
  const char* Description;  // for failure messages: "the scroll-bar probe"
  const char* Step;         // for the watchdog: "asking the scroll-bar probe in the program"
};

// Copies the query into the program, has the probe answer it on the thread that owns window, and
// copies the answer back. False, with a test failure, when the probe cannot be set.
bool AskThreadProbe(const ThreadProbe& probe, HANDLE process, HWND window, void* query,
                    size_t size);

}  // namespace e2e
