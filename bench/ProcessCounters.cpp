#include "ProcessCounters.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>

namespace bench {

namespace {

[[nodiscard]] double Milliseconds(FILETIME time) {
  const uint64_t ticks = (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return static_cast<double>(ticks) / 10'000.0;
}

}  // namespace

std::optional<TMemoryReading> ReadMemory(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX counters{.cb = sizeof counters};
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return std::nullopt;
  }
  const uint64_t privateBytes =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  return TMemoryReading{.PrivateBytes = privateBytes,
                        .PeakWorkingSet = counters.PeakWorkingSetSize};
}

double ThreadTimesMilliseconds(DWORD processId) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  double total = 0;
  THREADENTRY32 entry{.dwSize = sizeof entry};
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != processId) continue;
    HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    FILETIME created, exited, kernel, user;
    if (GetThreadTimes(thread, &created, &exited, &kernel, &user))
      total += Milliseconds(kernel) + Milliseconds(user);
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return total;
}

TMemorySampler::TMemorySampler(HANDLE process, std::chrono::milliseconds interval)
    : process_(process), interval_(interval) {
  Sample();
  thread_ = std::thread([this] {
    while (!stopping_.load()) {
      Sleep(static_cast<DWORD>(interval_.count()));
      Sample();
    }
  });
}

TMemorySampler::~TMemorySampler() {
  Stop();
}

TMemoryReading TMemorySampler::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    thread_.join();
    Sample();
  }
  return peak_;
}

void TMemorySampler::Sample() {
  if (const auto reading = ReadMemory(process_)) {
    peak_.PrivateBytes = std::max(peak_.PrivateBytes, reading->PrivateBytes);
    peak_.PeakWorkingSet = std::max(peak_.PeakWorkingSet, reading->PeakWorkingSet);
  }
}

}  // namespace bench
