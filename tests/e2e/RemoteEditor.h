// Reading the program's editor from the test's process. Text travels in marshalled messages;
// a character format is read through a buffer that the test places in the program's memory;
// scroll-bar state is read by a probe library loaded into the program.
#pragma once

#include <string>

#include <richedit.h>
#include <windows.h>

namespace e2e {

// The editor's whole text, with every line break as LF.
[[nodiscard]] std::wstring EditorText(HWND editor);

// The format of the characters [start, end), as EM_GETCHARFORMAT reports it for a selection.
[[nodiscard]] CHARFORMAT2W SelectionFormat(HANDLE process, HWND editor, int start, int end);

struct ScrollBarState {
  bool Read = false;     // the probe answered
  bool Shown = false;    // the bar is on screen
  bool Enabled = false;  // the bar can scroll
};
struct ScrollBars {
  ScrollBarState Horizontal, Vertical;
};

[[nodiscard]] ScrollBars ReadScrollBars(HANDLE process, HWND window);

[[nodiscard]] std::string Describe(const ScrollBarState& state);

}  // namespace e2e
