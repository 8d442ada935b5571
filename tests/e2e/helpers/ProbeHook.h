// What every probe's hook procedure does: it answers the query that a message with the probe's
// registered name points to, on the thread that handles the message, and passes every message
// on unchanged.
#pragma once

#include <windows.h>

template <class Query>
LRESULT AnswerProbeQuery(const wchar_t* messageName, void (*answer)(Query&), int code,
                         WPARAM wParam, LPARAM lParam) {
  static const UINT probeMessage = RegisterWindowMessageW(messageName);
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == probeMessage && sent->lParam)
    answer(*reinterpret_cast<Query*>(sent->lParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
