// The main window as it first appears and as it follows a change of size: caption, decorations,
// icons, taskbar ownership, placement on the screen, and the panel, button and editor inside it.
#include <algorithm>

#include <gtest/gtest.h>

#include <windows.h>
// after windows.h, which it needs
#include <richedit.h>

#include "Encodings.h"
#include "ProgramTest.h"
#include "RemoteIcons.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

const ByteString kShortRtf = "{\\rtf1\\ansi Short document.}";

struct StyleCase {
  const char* Name;
  DWORD Bit;
  bool Present;
};

void ExpectStyles(HWND window, DWORD styles, std::initializer_list<StyleCase> cases,
                  const char* what) {
  for (const auto& c : cases) {
    EXPECT_EQ((styles & c.Bit) != 0, c.Present)
        << what << " " << c.Name << ": got " << ((styles & c.Bit) ? "set" : "not set")
        << ", expected " << (c.Present ? "set" : "not set") << " (" << Describe(window) << ")";
  }
}

using MainWindowTest = ProgramTest;

TEST_F(MainWindowTest, OpensCentredWithItsDecorationsPanelButtonAndEditor) {
  WriteDocument(kShortRtf);
  Start();
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Panel && parts.Button && parts.Editor);

  EXPECT_EQ(Utf8(WindowText(parts.Form)), "Form1");
  ExpectStyles(parts.Form, Style(parts.Form),
               {{"WS_CAPTION", WS_CAPTION, true},
                {"WS_THICKFRAME", WS_THICKFRAME, true},
                {"WS_SYSMENU", WS_SYSMENU, true},
                {"WS_MINIMIZEBOX", WS_MINIMIZEBOX, false},
                {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX, false},
                {"WS_HSCROLL", WS_HSCROLL, false},
                {"WS_VSCROLL", WS_VSCROLL, false}},
               "main window");
  ExpectStyles(parts.Form, ExStyle(parts.Form),
               {{"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP, false},
                {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW, false}},
               "main window");

  // The taskbar button: the main window is unowned, and the application's window stays hidden.
  EXPECT_EQ(Describe(GetWindow(parts.Form, GW_OWNER)), "none") << "owner of the main window";
  const HWND application = FindTopLevel(Program().Id(), L"TApplication", false);
  EXPECT_TRUE(application) << "no TApplication window";
  if (application) {
    EXPECT_FALSE(IsWindowVisible(application)) << "the application window shows";
  }
  for (HWND window : TopLevelWindows(Program().Id())) {
    if (window != parts.Form) {
      EXPECT_FALSE(IsWindowVisible(window)) << Describe(window);
    }
  }

  const SIZE client = ClientSize(parts.Form);
  EXPECT_EQ(Describe(RectAt(0, 0, client.cx, client.cy)), Describe(RectAt(0, 0, 484, 375)))
      << "client area";

  // The program's own icon, in the title bar and on the taskbar, each at the system's size.
  const WindowIcons icons = ReadWindowIcons(Program().Process(), parts.Form);
  EXPECT_EQ(Describe(icons.Big), std::to_string(GetSystemMetrics(SM_CXICON)) + "x" +
                                     std::to_string(GetSystemMetrics(SM_CYICON)))
      << "big icon";
  EXPECT_EQ(Describe(icons.Small), std::to_string(GetSystemMetrics(SM_CXSMICON)) + "x" +
                                       std::to_string(GetSystemMetrics(SM_CYSMICON)))
      << "small icon";

  // Centred on the primary screen's full size, each division rounding toward zero.
  const SIZE outer = WindowSize(parts.Form);
  const int x = std::max(static_cast<int>(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
                         GetSystemMetrics(SM_XVIRTUALSCREEN));
  const int y = std::max(static_cast<int>(GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2,
                         GetSystemMetrics(SM_YVIRTUALSCREEN));
  RECT placed{};
  GetWindowRect(parts.Form, &placed);
  EXPECT_EQ(Describe(placed), Describe(RectAt(x, y, outer.cx, outer.cy))) << "placement";

  EXPECT_EQ(Describe(RectInParent(parts.Panel)), Describe(RectAt(0, 0, 484, 33))) << "panel";
  EXPECT_EQ(Utf8(WindowText(parts.Panel)), "") << "panel text";
  const SIZE panelClient = ClientSize(parts.Panel);
  EXPECT_EQ(Describe(RectAt(0, 0, panelClient.cx, panelClient.cy)), Describe(RectAt(0, 0, 484, 33)))
      << "the panel's client area: a border would make it smaller";

  EXPECT_EQ(Describe(RectInParent(parts.Button)), Describe(RectAt(8, 4, 75, 25))) << "button";
  EXPECT_EQ(Utf8(WindowText(parts.Button)), "Button1");
  EXPECT_EQ(Style(parts.Button) & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON))
      << "an ordinary push button, not the default one";

  EXPECT_EQ(Describe(RectInParent(parts.Editor)), Describe(RectAt(0, 33, 484, 342))) << "editor";
  ExpectStyles(parts.Editor, Style(parts.Editor),
               {{"ES_MULTILINE", ES_MULTILINE, true},
                {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, true},
                {"WS_HSCROLL", WS_HSCROLL, true},
                {"WS_VSCROLL", WS_VSCROLL, true},
                {"ES_DISABLENOSCROLL", ES_DISABLENOSCROLL, true},
                {"WS_TABSTOP", WS_TABSTOP, true}},
               "editor");

  CloseAndExpectExitCode(0);
}

struct ResizeCase {
  const char* Name;
  int Width, Height;  // of the whole window
};

TEST_F(MainWindowTest, KeepsPanelButtonAndEditorInPlaceWhenResized) {
  WriteDocument(kShortRtf);
  Start();
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Panel && parts.Button && parts.Editor);

  const ResizeCase cases[] = {
      {"larger", 900, 700},
      {"smaller", 320, 240},
      {"narrow and tall", 200, 500},
      {"wide and low", 1000, 140},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(SetWindowPos(parts.Form, nullptr, 0, 0, c.Width, c.Height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
    // The size that the window accepted, which a minimum tracking size may have raised.
    const SIZE client = ClientSize(parts.Form);
    const RECT panel = RectAt(0, 0, client.cx, 33);
    const RECT editor = RectAt(0, 33, client.cx, std::max(0L, client.cy - 33));
    const bool followed = WaitUntil([&] {
      return Describe(RectInParent(parts.Panel)) == Describe(panel) &&
             Describe(RectInParent(parts.Editor)) == Describe(editor);
    });
    EXPECT_TRUE(followed) << "client " << client.cx << "x" << client.cy;
    EXPECT_EQ(Describe(RectInParent(parts.Panel)), Describe(panel)) << "panel";
    EXPECT_EQ(Describe(RectInParent(parts.Button)), Describe(RectAt(8, 4, 75, 25))) << "button";
    EXPECT_EQ(Describe(RectInParent(parts.Editor)), Describe(editor)) << "editor";
    EXPECT_EQ(Style(parts.Form) & (WS_HSCROLL | WS_VSCROLL), 0u)
        << "the main window shows a scroll bar of its own";
  }

  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
