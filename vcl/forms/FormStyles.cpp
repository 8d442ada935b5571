#include "FormStyles.h"

namespace vcl {

namespace {

DWORD BorderStyleBits(TFormBorderStyle borderStyle) {
  switch (borderStyle) {
    case TFormBorderStyle::bsNone:
      return WS_POPUP;
    case TFormBorderStyle::bsSingle:
    case TFormBorderStyle::bsToolWindow:
      return WS_CAPTION | WS_BORDER;
    case TFormBorderStyle::bsDialog:
      return WS_CAPTION | DS_MODALFRAME;
    case TFormBorderStyle::bsSizeable:
    case TFormBorderStyle::bsSizeToolWin:
      break;
  }
  return WS_CAPTION | WS_THICKFRAME;
}

DWORD BorderExStyleBits(TFormBorderStyle borderStyle) {
  switch (borderStyle) {
    case TFormBorderStyle::bsDialog:
      return WS_EX_DLGMODALFRAME;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin:
      return WS_EX_TOOLWINDOW;
    default:
      return 0;
  }
}

bool Has(TBorderIcons icons, TBorderIcon icon) {
  return (icons & (1 << icon)) != 0;
}

}  // namespace

TWindowStyles FormFrameStyles(TFormBorderStyle borderStyle, TBorderIcons icons) {
  TWindowStyles styles{BorderStyleBits(borderStyle), BorderExStyleBits(borderStyle)};
  if (borderStyle == TFormBorderStyle::bsNone || !Has(icons, biSystemMenu)) return styles;
  styles.Style |= WS_SYSMENU;
  if (Has(icons, biMinimize)) styles.Style |= WS_MINIMIZEBOX;
  if (Has(icons, biMaximize)) styles.Style |= WS_MAXIMIZEBOX;
  if (Has(icons, biHelp) && !(styles.Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
    styles.ExStyle |= WS_EX_CONTEXTHELP;
  return styles;
}

int ShowCommandFor(TWindowState state) {
  switch (state) {
    case TWindowState::wsMinimized:
      return SW_SHOWMINIMIZED;
    case TWindowState::wsMaximized:
      return SW_SHOWMAXIMIZED;
    case TWindowState::wsNormal:
      break;
  }
  return SW_SHOWNORMAL;
}

TWindowState WindowStateAtStartup(int showCommand, TWindowState stored) {
  switch (showCommand) {
    case SW_SHOWMAXIMIZED:
      return TWindowState::wsMaximized;
    case SW_SHOWMINNOACTIVE:
      return TWindowState::wsMinimized;
    default:
      return stored;
  }
}

}  // namespace vcl
