// What the driver reads about another process while it runs: its memory and the processor time
// its threads have used.
//
// Under Wine (8.0) the memory counters of another process come from Linux's
// /proc/<pid>/status: PagefileUsage is RssAnon + VmSwap, the private memory resident now;
// PeakPagefileUsage is the same current value, not a peak; PrivateUsage is 0; PeakWorkingSetSize
// is VmHWM, the kernel's true peak of the resident set (shared libraries included). So the peak
// of private memory is sampled, and VmHWM is kept beside it as a check that needs no sampling.
// GetProcessTimes of another process does not add up its threads' times there; GetThreadTimes
// does (from /proc/<pid>/task/<tid>/stat, in clock ticks of 10 ms).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include <windows.h>

namespace bench {

struct TMemoryReading {
  uint64_t PrivateBytes = 0;    // PrivateUsage, or PagefileUsage where that is 0 (Wine)
  uint64_t PeakWorkingSet = 0;  // PeakWorkingSetSize
};

[[nodiscard]] std::optional<TMemoryReading> ReadMemory(HANDLE process);

// The user and kernel time of the process's threads that are still there, in milliseconds.
[[nodiscard]] double ThreadTimesMilliseconds(DWORD processId);

// Reads the process's memory at a fixed interval on a thread of its own and keeps the highest
// private figure, until Stop or destruction.
class TMemorySampler {
 public:
  TMemorySampler(HANDLE process, std::chrono::milliseconds interval);
  TMemorySampler(const TMemorySampler&) = delete;
  TMemorySampler& operator=(const TMemorySampler&) = delete;
  ~TMemorySampler();

  // Stops sampling after one last reading; returns the highest figures seen.
  TMemoryReading Stop();

 private:
  void Sample();

  HANDLE process_;
  std::chrono::milliseconds interval_;
  std::atomic<bool> stopping_{false};
  TMemoryReading peak_;
  std::thread thread_;
};

}  // namespace bench
