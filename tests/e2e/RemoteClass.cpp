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
  const ThreadProbe probe{.Path = ClassProbePath(),
                          .Hook = CLASS_PROBE_HOOK,
                          .Message = CLASS_PROBE_MESSAGE,
                          .Description = "the class probe",
                          .Step = "asking the class probe in the program"};
  ClassQuery query{};
  if (className.size() >= std::size(query.ClassName)) {
    ADD_FAILURE() << "class name too long: " << Utf8(className);
    return std::nullopt;
  }
  std::copy(className.begin(), className.end(), query.ClassName);
  AskThreadProbe(probe, process, window, &query, sizeof query);
  if (!query.Answered) {
    ADD_FAILURE() << "the class probe did not answer in the program";
    return std::nullopt;
  }
  if (!query.Found || query.ProcedureModule == 0) {
    ADD_FAILURE() << "the program's thread finds no class " << Utf8(className);
    return std::nullopt;
  }
  return query.ProcedureModule;
}

}  // namespace e2e
