#include "Watchdog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "WindowQuery.h"

namespace e2e {
namespace {

// Well inside the runner's 120 s, and far beyond what any test takes when nothing is stuck.
constexpr std::chrono::seconds kStuckAfter{90};

class Watchdog : public testing::EmptyTestEventListener {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() override {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void OnTestStart(const testing::TestInfo& test) override {
    std::lock_guard lock(mutex_);
    test_ = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ = std::chrono::steady_clock::now() + kStuckAfter;
    running_ = true;
    step_ = "setting up";
    changed_.notify_all();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    std::lock_guard lock(mutex_);
    running_ = false;
    SetProgram(nullptr, 0);
  }

  void NoteStep(const char* step) { step_ = step; }
  void WatchProgram(HANDLE process, DWORD processId) {
    std::lock_guard lock(mutex_);
    SetProgram(process, processId);
  }

 private:
  // Called with the mutex held.
  void SetProgram(HANDLE process, DWORD processId) {
    if (process_) CloseHandle(process_);
    process_ = nullptr;
    processId_ = processId;
    if (process)
      DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &process_, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
  }

  void Watch() {
    std::unique_lock lock(mutex_);
    while (!quitting_) {
      if (!running_) {
        changed_.wait(lock);
        continue;
      }
      if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout && running_) {
        Report();
        running_ = false;
      }
    }
  }

  // Called with the mutex held; reads windows only through calls that send no message to a
  // thread that may be stuck, except a bounded WM_NULL.
  void Report() {
    std::printf("\n*** %s still runs after %lld s, at: %s\n", test_.c_str(),
                static_cast<long long>(kStuckAfter.count()), step_.load());
    if (process_) {
      for (HWND window : TopLevelWindows(processId_))
        std::printf(
            "***   window %s, %s, %s\n", Describe(window).c_str(),
            IsWindowVisible(window) ? "visible" : "hidden",
            Answers(window, std::chrono::milliseconds(1000)) ? "answers" : "does not answer");
      std::printf("***   ending the program so that the test reports what it waited for\n");
      TerminateProcess(process_, 0xDEAD);
    } else {
      std::printf("***   no program is running for it\n");
    }
    std::fflush(stdout);
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool quitting_ = false;
  bool running_ = false;
  std::string test_;
  std::chrono::steady_clock::time_point deadline_;
  std::atomic<const char*> step_{""};
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  std::thread thread_;
};

// Registered before the test program's main runs; the listener list owns it.
Watchdog* const watchdog = [] {
  auto* dog = new Watchdog;
  testing::UnitTest::GetInstance()->listeners().Append(dog);
  return dog;
}();

}  // namespace

void NoteStep(const char* step) {
  watchdog->NoteStep(step);
}

void WatchProgram(HANDLE process, DWORD processId) {
  watchdog->WatchProgram(process, processId);
}

}  // namespace e2e
