#include "SessionEnd.h"

#include "FormHost.h"

namespace vcl {

namespace {

void AnswerQueryEndSession(TObject&, TMessage& message) {
  message.Result = TRUE;
}

void AnswerEndSession(TObject&, TMessage& message) {
  if (message.WParam) FormHost()->EndSession();
}

}  // namespace

TMessageEntry OnQueryEndSession() {
  return {WM_QUERYENDSESSION, &AnswerQueryEndSession};
}

TMessageEntry OnEndSession() {
  return {WM_ENDSESSION, &AnswerEndSession};
}

}  // namespace vcl
