// A form's settings as window styles and window states: pure functions, tested as tables.
#include "FormStyles.h"

#include <string>

#include <gtest/gtest.h>

#include "Application.h"

namespace {

using vcl::TFormBorderStyle;
using vcl::TWindowState;

struct TBit {
  DWORD Bit;
  const char* Name;
};

// WS_CAPTION is WS_BORDER | WS_DLGFRAME: it is named as one, before the bits it is made of.
const TBit kStyleBits[] = {
    {WS_CAPTION, "WS_CAPTION"},
    {WS_BORDER, "WS_BORDER"},
    {WS_DLGFRAME, "WS_DLGFRAME"},
    {WS_THICKFRAME, "WS_THICKFRAME"},
    {WS_POPUP, "WS_POPUP"},
    {WS_SYSMENU, "WS_SYSMENU"},
    {WS_MINIMIZEBOX, "WS_MINIMIZEBOX"},
    {WS_MAXIMIZEBOX, "WS_MAXIMIZEBOX"},
    {DS_MODALFRAME, "DS_MODALFRAME"},
};
const TBit kExStyleBits[] = {
    {WS_EX_DLGMODALFRAME, "WS_EX_DLGMODALFRAME"},
    {WS_EX_TOOLWINDOW, "WS_EX_TOOLWINDOW"},
    {WS_EX_CONTEXTHELP, "WS_EX_CONTEXTHELP"},
};

template <size_t N>
std::string Names(DWORD styles, const TBit (&bits)[N]) {
  std::string text;
  for (const TBit& b : bits) {
    if ((styles & b.Bit) != b.Bit) continue;
    styles &= ~b.Bit;
    if (!text.empty()) text += " | ";
    text += b.Name;
  }
  if (styles != 0) {
    if (!text.empty()) text += " | ";
    text += std::to_string(styles);
  }
  return text.empty() ? "0" : text;
}

constexpr vcl::TBorderIcons Icons(std::initializer_list<vcl::TBorderIcon> icons) {
  vcl::TBorderIcons set = 0;
  for (vcl::TBorderIcon icon : icons) set |= 1 << icon;
  return set;
}

TEST(FormStyles, FrameStylesFollowTheBorderStyleAndTheTitleBarButtons) {
  using enum vcl::TBorderIcon;
  const struct {
    const char* Name;
    TFormBorderStyle BorderStyle;
    vcl::TBorderIcons Icons;
    const char* Style;
    const char* ExStyle;
  } cases[] = {
      // The main window's frame.
      {"sizeable, system menu only", TFormBorderStyle::bsSizeable, Icons({biSystemMenu}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU", "0"},
      // The title-bar buttons.
      {"sizeable, the default buttons", TFormBorderStyle::bsSizeable,
       Icons({biSystemMenu, biMinimize, biMaximize}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX", "0"},
      {"minimise only", TFormBorderStyle::bsSizeable, Icons({biSystemMenu, biMinimize}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX", "0"},
      {"buttons without the system menu: none", TFormBorderStyle::bsSizeable,
       Icons({biMinimize, biMaximize, biHelp}), "WS_CAPTION | WS_THICKFRAME", "0"},
      {"help beside minimise: no help button", TFormBorderStyle::bsSizeable,
       Icons({biSystemMenu, biMinimize, biHelp}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX", "0"},
      {"help alone", TFormBorderStyle::bsSizeable, Icons({biSystemMenu, biHelp}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU", "WS_EX_CONTEXTHELP"},
      // The other border styles.
      {"single", TFormBorderStyle::bsSingle, Icons({biSystemMenu}), "WS_CAPTION | WS_SYSMENU", "0"},
      {"dialog", TFormBorderStyle::bsDialog, Icons({biSystemMenu}),
       "WS_CAPTION | WS_SYSMENU | DS_MODALFRAME", "WS_EX_DLGMODALFRAME"},
      {"none: no title bar, so no buttons", TFormBorderStyle::bsNone,
       Icons({biSystemMenu, biMinimize, biMaximize}), "WS_POPUP", "0"},
      {"tool window", TFormBorderStyle::bsToolWindow, Icons({biSystemMenu}),
       "WS_CAPTION | WS_SYSMENU", "WS_EX_TOOLWINDOW"},
      {"sizeable tool window", TFormBorderStyle::bsSizeToolWin, Icons({biSystemMenu}),
       "WS_CAPTION | WS_THICKFRAME | WS_SYSMENU", "WS_EX_TOOLWINDOW"},
  };
  for (const auto& c : cases) {
    const vcl::TWindowStyles styles = vcl::FormFrameStyles(c.BorderStyle, c.Icons);
    EXPECT_EQ(Names(styles.Style, kStyleBits), c.Style) << c.Name;
    EXPECT_EQ(Names(styles.ExStyle, kExStyleBits), c.ExStyle) << c.Name;
  }
}

const char* Name(TWindowState state) {
  switch (state) {
    case TWindowState::wsNormal:
      return "wsNormal";
    case TWindowState::wsMinimized:
      return "wsMinimized";
    case TWindowState::wsMaximized:
      return "wsMaximized";
  }
  return "?";
}

TEST(FormStyles, TheStartUpShowCommandGivesTheFirstWindowState) {
  const struct {
    const char* Name;
    DWORD Flags;
    WORD ShowWindow;
    TWindowState Stored;
    TWindowState Expected;
  } cases[] = {
      {"no show command given (10, the default)", 0, SW_SHOWMAXIMIZED, TWindowState::wsNormal,
       TWindowState::wsNormal},
      {"other flags only", STARTF_USESIZE | STARTF_USEPOSITION, SW_SHOWMAXIMIZED,
       TWindowState::wsNormal, TWindowState::wsNormal},
      {"0 hide", STARTF_USESHOWWINDOW, SW_HIDE, TWindowState::wsNormal, TWindowState::wsNormal},
      {"1 normal", STARTF_USESHOWWINDOW, SW_SHOWNORMAL, TWindowState::wsNormal,
       TWindowState::wsNormal},
      {"2 minimised: not 7", STARTF_USESHOWWINDOW, SW_SHOWMINIMIZED, TWindowState::wsNormal,
       TWindowState::wsNormal},
      {"3 maximised", STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, TWindowState::wsNormal,
       TWindowState::wsMaximized},
      {"6 minimise: not 7", STARTF_USESHOWWINDOW, SW_MINIMIZE, TWindowState::wsNormal,
       TWindowState::wsNormal},
      {"7 minimised, not active", STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, TWindowState::wsNormal,
       TWindowState::wsMinimized},
      {"10 default", STARTF_USESHOWWINDOW, SW_SHOWDEFAULT, TWindowState::wsNormal,
       TWindowState::wsNormal},
      {"1 keeps a stored maximised state", STARTF_USESHOWWINDOW, SW_SHOWNORMAL,
       TWindowState::wsMaximized, TWindowState::wsMaximized},
      {"7 over a stored maximised state", STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE,
       TWindowState::wsMaximized, TWindowState::wsMinimized},
  };
  for (const auto& c : cases) {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    info.dwFlags = c.Flags;
    info.wShowWindow = c.ShowWindow;
    EXPECT_STREQ(Name(vcl::WindowStateAtStartup(vcl::ShowCommandOf(info), c.Stored)),
                 Name(c.Expected))
        << c.Name;
  }
}

TEST(FormStyles, EachWindowStateHasItsShowCommand) {
  EXPECT_EQ(vcl::ShowCommandFor(TWindowState::wsNormal), SW_SHOWNORMAL);
  EXPECT_EQ(vcl::ShowCommandFor(TWindowState::wsMinimized), SW_SHOWMINIMIZED);
  EXPECT_EQ(vcl::ShowCommandFor(TWindowState::wsMaximized), SW_SHOWMAXIMIZED);
}

}  // namespace
