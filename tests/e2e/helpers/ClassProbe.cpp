// Loaded into the program under test as a message hook, this answers one ClassQuery per message
// of its own: it looks the class up as the platform layer does (GetClassInfoExW with no
// instance, on the GUI thread) and finds the module that holds the class's procedure. It changes
// nothing in the program and passes every message on.
#include <windows.h>

#include <iterator>

#include "ClassQuery.h"
#include "ProbeHook.h"

namespace {

void Answer(ClassQuery& query) {
  query.ClassName[std::size(query.ClassName) - 1] = L'\0';
  WNDCLASSEXW found{};
  found.cbSize = sizeof found;
  query.Found = GetClassInfoExW(nullptr, query.ClassName, &found);
  // The class's own instance handle need not be its library's, but the procedure's code lies in
  // that library: the base of the allocation that holds it is the module.
  MEMORY_BASIC_INFORMATION memory{};
  if (query.Found &&
      VirtualQuery(reinterpret_cast<const void*>(found.lpfnWndProc), &memory, sizeof memory))
    query.ProcedureModule = reinterpret_cast<ULONG_PTR>(memory.AllocationBase);
  query.Answered = TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    ClassProbeHook(int code, WPARAM wParam, LPARAM lParam) {
  return AnswerProbeQuery(CLASS_PROBE_MESSAGE, &Answer, code, wParam, lParam);
}
