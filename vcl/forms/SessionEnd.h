// The end of the Windows session, as every top-level window of the program answers it: the
// program never objects (WM_QUERYENDSESSION is answered TRUE), and once Windows confirms the end
// (WM_ENDSESSION with WParam TRUE) the forms' host ends the program. Windows asks each top-level
// window, hidden ones included, so the forms and the hidden application window all list these
// entries in their message tables.
#pragma once

#include "Object.h"

namespace vcl {

[[nodiscard]] TMessageEntry OnQueryEndSession();
[[nodiscard]] TMessageEntry OnEndSession();

}  // namespace vcl
