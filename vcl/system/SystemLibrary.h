// Loading system DLLs by their full path in the system directory, never by a bare name.
#pragma once

#include <windows.h>

#include "Exceptions.h"

namespace vcl {

// A system DLL that could not be loaded; the message names its path and the system's reason.
VCL_EXCEPTION(ELibraryLoadError, Exception);

// Loads fileName, a bare file name such as L"RICHED20.DLL", from the system directory. A bare
// name given to LoadLibrary is looked for in the program's own directory first, so a DLL placed
// beside the executable would run in its stead; a full path is looked for nowhere else.
// LOAD_WITH_ALTERED_SEARCH_PATH makes the DLL's own imports resolve from its directory; unlike
// LOAD_LIBRARY_SEARCH_SYSTEM32 it is understood by every Windows from 5.0 on. Returns null on
// failure, with GetLastError() telling why.
[[nodiscard]] HMODULE LoadSystemLibrary(const wchar_t* fileName);

// The rich-edit DLL ("RICHED20.DLL", which registers the window class "RICHEDIT20W"), loaded
// from the system directory on the first call and kept loaded for the life of the process.
// Raises ELibraryLoadError when it cannot be loaded; a later call tries again.
HMODULE LoadRichEditLibrary();

// True when the program runs on Wine (its ntdll exports wine_get_version): the rich-edit engine
// is then Wine's, whose limits and costs were measured.
[[nodiscard]] inline bool RunsOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace vcl
