#include "WindowQuery.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "Encodings.h"

namespace e2e {

std::wstring ClassName(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, 256);
  return name;
}

std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10'000, &length))
    return L"<no answer to WM_GETTEXTLENGTH>";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 30'000, &copied))
    return L"<no answer to WM_GETTEXT>";
  text.resize(copied);
  return text;
}

namespace {

struct ProcessWindows {
  DWORD ProcessId;
  std::vector<HWND> Found;
};

BOOL CALLBACK AddIfOfProcess(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<ProcessWindows*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.ProcessId) search.Found.push_back(window);
  return TRUE;
}

BOOL CALLBACK AddIfVisibleMenu(HWND window, LPARAM data) {
  if (IsWindowVisible(window) && ClassName(window) == L"#32768")
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD processId) {
  ProcessWindows search{processId, {}};
  EnumWindows(AddIfOfProcess, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

HWND FindTopLevel(DWORD processId, const wchar_t* className, bool visibleOnly) {
  for (HWND window : TopLevelWindows(processId))
    if (ClassName(window) == className && (!visibleOnly || IsWindowVisible(window))) return window;
  return nullptr;
}

std::vector<HWND> Children(HWND parent, const wchar_t* className) {
  std::vector<HWND> found;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (ClassName(child) == className) found.push_back(child);
  return found;
}

std::vector<HWND> VisiblePopupMenus() {
  std::vector<HWND> found;
  EnumWindows(AddIfVisibleMenu, reinterpret_cast<LPARAM>(&found));
  return found;
}

RECT RectInParent(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE ClientSize(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE WindowSize(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

DWORD Style(HWND window) {
  return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}
DWORD ExStyle(HWND window) {
  return static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
}

HWND FocusOf(DWORD threadId) {
  GUITHREADINFO info{.cbSize = sizeof info};
  return GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

bool Answers(HWND window, std::chrono::milliseconds timeout) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                             static_cast<UINT>(timeout.count()), &result) != 0;
}

LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 30'000, &result))
    ADD_FAILURE() << "message 0x" << std::hex << message << " to " << Describe(window)
                  << " got no answer";
  return static_cast<LRESULT>(result);
}

std::string Describe(HWND window) {
  if (!window) return "none";
  wchar_t text[128] = L"";
  GetWindowTextW(window, text, 128);  // the caption the window manager keeps; no message
  return Utf8(ClassName(window)) + " \"" + Utf8(text) + "\"";
}

std::string DescribeChildren(HWND parent) {
  std::string out = "[";
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (out.size() > 1) out += ", ";
    out += Describe(child);
  }
  return out + "]";
}

std::string Describe(const RECT& rect) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld, %ld) %ldx%ld", rect.left, rect.top,
                rect.right - rect.left, rect.bottom - rect.top);
  return text;
}

RECT RectAt(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace e2e
