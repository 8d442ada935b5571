// The request that the test writes into the program's memory and the class probe answers there:
// a window class as the program's GUI thread finds it. Which library a system class comes from
// depends on that thread's activation context (the manifest's dependency on common controls 6),
// which no other process can see.
#pragma once

#include <windows.h>

struct ClassQuery {
  wchar_t ClassName[64];  // in: a system class, "Button"
  BOOL Answered;          // out: set by the probe
  BOOL Found;             // out: GetClassInfoExW found the class
  // out: where the class's window procedure lies: the base of the module that holds it.
  ULONG_PTR ProcedureModule;
};

// Like the scroll-bar probe (ScrollBarQuery.h), a message hook on the window's thread; the
// message with this registered name carries the query's address in the program's memory.
#define CLASS_PROBE_HOOK "ClassProbeHook"
#define CLASS_PROBE_MESSAGE L"RtfViewTests.FindClass"
