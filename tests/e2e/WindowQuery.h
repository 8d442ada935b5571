// Reading another process's windows: what the window manager keeps for every window (class,
// styles, rectangles, focus) and what travels in marshalled messages (text).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

namespace e2e {

[[nodiscard]] std::wstring ClassName(HWND window);
// The text by WM_GETTEXT, which the system copies between processes.
[[nodiscard]] std::wstring WindowText(HWND window);

[[nodiscard]] std::vector<HWND> TopLevelWindows(DWORD processId);
// The process's first top-level window of the class, or null.
[[nodiscard]] HWND FindTopLevel(DWORD processId, const wchar_t* className, bool visibleOnly);
// Direct children of parent of the class, in z-order.
[[nodiscard]] std::vector<HWND> Children(HWND parent, const wchar_t* className);
// Visible popup menus ("#32768") of any process.
[[nodiscard]] std::vector<HWND> VisiblePopupMenus();

// The window's rectangle in its parent's client coordinates.
[[nodiscard]] RECT RectInParent(HWND child);
[[nodiscard]] SIZE ClientSize(HWND window);
[[nodiscard]] SIZE WindowSize(HWND window);
[[nodiscard]] DWORD Style(HWND window);
[[nodiscard]] DWORD ExStyle(HWND window);

// The keyboard focus and the active window of a GUI thread.
[[nodiscard]] HWND FocusOf(DWORD threadId);

// True if the window's thread answers a message within the timeout (SMTO_ABORTIFHUNG).
[[nodiscard]] bool Answers(HWND window, std::chrono::milliseconds timeout);

// Sends a message and returns its result; the send fails the test if it times out.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// For failure messages: "TButton \"Button1\"", or "none".
[[nodiscard]] std::string Describe(HWND window);
// "[TPanel \"\", TplRichEdit \"\"]": the direct children, in z-order.
[[nodiscard]] std::string DescribeChildren(HWND parent);
// For comparisons that print well: "(8, 4) 75x25".
[[nodiscard]] std::string Describe(const RECT& rect);
[[nodiscard]] RECT RectAt(int left, int top, int width, int height);

}  // namespace e2e
