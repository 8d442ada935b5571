#include "MessagePump.h"

#include <windows.h>

namespace tests {

void PumpMessages() {
  const DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < 1000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace tests
