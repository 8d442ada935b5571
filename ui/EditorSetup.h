// How the main window's editor is set up, in one place: the program's FormCreate and the tests'
// editors both call it, so that a test's editor is the program's.
#pragma once

#include "ComCtrls.h"
#include "Controls.h"

// Puts the editor on parent, filling what the controls aligned to its top leave free, with no
// word wrap and both scroll bars, always shown.
void SetUpEditor(vcl::TCustomRichEdit& editor, vcl::TWinControl& parent);
