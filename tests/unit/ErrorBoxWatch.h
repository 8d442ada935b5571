// Reading an error box of this thread while it shows: a timer, which the box's own message loop
// runs, writes down what the box and some of the program's windows look like, then answers OK.
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <string>

#include <windows.h>

// What the box showed. Written down without allocating: the box may be one that runs while
// allocations fail.
struct TBoxSight {
  bool Seen = false;
  HWND Owner = nullptr;
  wchar_t Text[256] = {};
  wchar_t Caption[128] = {};
  HICON Icon = nullptr;
  int OkButtons = 0, OtherButtons = 0;
  static constexpr int kWatched = 4;
  HWND Watched[kWatched] = {};
  bool EnabledWhileShown[kWatched] = {};  // of watched, in the same order
};

// Runs action and gives what the error box that showed while it ran showed (nothing seen: no
// box).
TBoxSight WatchForBox(const std::function<void()>& action,
                      std::initializer_list<HWND> watched = {});

// Reports what throwIt throws, as the platform does where it catches an exception, and gives
// what the box showed. With failAllocations, that flag is set while the report runs.
TBoxSight Report(const std::function<void()>& throwIt, std::initializer_list<HWND> watched = {},
                 std::atomic<bool>* failAllocations = nullptr);
