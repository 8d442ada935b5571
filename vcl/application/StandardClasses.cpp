#include "StandardClasses.h"

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace vcl {

void RegisterStandardClasses() {
  for (TClass cls : {&TPanel::ClassInfo, &TButton::ClassInfo, &TRichEdit::ClassInfo})
    RegisterComponentClass(cls);
}

}  // namespace vcl
