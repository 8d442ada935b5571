// Loading system DLLs by their full path in the system directory, never by a bare name.
#pragma once

#include <windows.h>

#include <string>

#include "Exceptions.h"

namespace vcl {

// A system DLL that could not be loaded; the message names its path and the system's reason.
VCL_EXCEPTION(ELibraryLoadError, Exception);

// The full path of fileName in the system directory; empty when the system directory cannot be
// had (GetLastError() tells why).
[[nodiscard]] std::wstring SystemLibraryPath(const wchar_t* fileName);

// Loads fileName, a bare file name such as L"RICHED20.DLL", from the system directory. A bare
// name given to LoadLibrary is looked for in the program's own directory first, so a DLL placed
// beside the executable would run in its stead; a full path is looked for nowhere else.
// LOAD_WITH_ALTERED_SEARCH_PATH makes the DLL's own imports resolve from its directory; unlike
// LOAD_LIBRARY_SEARCH_SYSTEM32 it is understood by every Windows from 5.0 on. Returns null on
// failure, with GetLastError() telling why.
[[nodiscard]] HMODULE LoadSystemLibrary(const wchar_t* fileName);

}  // namespace vcl
