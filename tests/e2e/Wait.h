// Waiting for another process to reach a state: polled against a deadline, never a fixed sleep.
#pragma once

#include <chrono>

#include <windows.h>

namespace e2e {

// Generous bounds: they only decide when a test gives up on a program that is stuck, so a slow
// machine costs time, not a failure.
inline constexpr std::chrono::milliseconds kStartTimeout{60'000};
inline constexpr std::chrono::milliseconds kStateTimeout{10'000};

// Calls done() until it returns true or the timeout passes; returns its last answer.
template <class Condition>
[[nodiscard]] bool WaitUntil(Condition&& done, std::chrono::milliseconds timeout = kStateTimeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return done();
    Sleep(5);
  }
}

}  // namespace e2e
