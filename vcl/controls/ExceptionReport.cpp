#include "ExceptionReport.h"

namespace vcl {

namespace {
TExceptionReporter installedReporter = nullptr;
}  // namespace

void SetExceptionReporter(TExceptionReporter reporter) {
  installedReporter = reporter;
}

void ReportException(TObject* sender) noexcept {
  if (installedReporter) installedReporter(sender);
}

}  // namespace vcl
