#include "EditorSetup.h"

void SetUpEditor(vcl::TCustomRichEdit& editor, vcl::TWinControl& parent) {
  editor.SetParent(&parent);
  editor.SetAlign(vcl::TAlign::alClient);
  editor.SetWordWrap(false);
  editor.SetScrollBars(vcl::TScrollStyle::ssBoth);
  editor.SetHideScrollBars(false);
}
