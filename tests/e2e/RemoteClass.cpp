#include "RemoteClass.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "ThreadProbe.h"
#include "helpers/ClassQuery.h"

namespace e2e {

std::optional<uintptr_t> ClassProcedureModule(HANDLE process, HWND window,
                                              std::wstring_view className) {
  const ThreadProbe probe{.path = ClassProbePath(),
                          .hook = CLASS_PROBE_HOOK,
                          .message = CLASS_PROBE_MESSAGE,
                          .description = "the class probe",
                          .step = "asking the class probe in the program"};
  ClassQuery query{};
  if (className.size() >= std::size(query.className)) {
    ADD_FAILURE() << "class name too long: " << Utf8(className);
    return std::nullopt;
  }
  std::copy(className.begin(), className.end(), query.className);
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.answered) {
    ADD_FAILURE() << "the class probe did not answer in the program";
    return std::nullopt;
  }
  if (!query.found || query.procedureModule == 0) {
    ADD_FAILURE() << "the program's thread finds no class " << Utf8(className);
    return std::nullopt;
  }
  return query.procedureModule;
}

}  // namespace e2e
