// A stand-in for the rich-edit library, planted beside a copy of the program: if the program
// ever loads it, it leaves a marker file beside itself and ends the process with a code of its own.
#include <windows.h>

#include "FakeRichEditSignal.h"

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(self, path, MAX_PATH);
  if (wchar_t* slash = wcsrchr(path, L'\\')) slash[1] = L'\0';
  wcscat(path, kFakeRichEditMarker);
  HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  TerminateProcess(GetCurrentProcess(), kFakeRichEditExitCode);
  return FALSE;
}
