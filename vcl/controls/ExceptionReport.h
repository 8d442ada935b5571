// Where an exception goes that a window procedure or an event handler has caught: to the reporter
// that the application installs when it is made (TApplication::HandleException, which shows it
// in an error box). The controls and forms know nothing else of the application.
#pragma once

namespace vcl {

class TObject;

// Reports the exception being handled, raised while sender was working. Nothing may leave it.
using TExceptionReporter = void (*)(TObject* sender) noexcept;

void SetExceptionReporter(TExceptionReporter reporter);

// Hands the exception being handled (call it from inside a catch block) to the installed
// reporter. Without one, nobody can report it, and it ends here: it still must not leave a
// window procedure.
void ReportException(TObject* sender) noexcept;

}  // namespace vcl
