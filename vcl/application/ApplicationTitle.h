// The application's default title, made from the executable's file name.
#pragma once

#include <string>
#include <string_view>

namespace vcl {

// The executable's file name without its directory, cut before its first ".", every letter after
// the first lower-cased by the system's case mapping ("C:\\X\\NOTES.EXE" gives "Notes",
// "NOTÉS.EXE" "Notés", "ΑΒΓΔ.EXE" "Αβγδ").
[[nodiscard]] std::wstring ApplicationTitleFromPath(std::wstring_view exePath);

}  // namespace vcl
