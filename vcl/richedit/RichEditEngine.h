// The rich-edit engine itself: its library, loaded safely once, and which engine it is, since
// the limits and the costs that the loading relies on were measured on one engine only.
#pragma once

#include <windows.h>

namespace vcl {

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
