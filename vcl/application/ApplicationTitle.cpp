#include "ApplicationTitle.h"

#include <windows.h>

#include "ErrorText.h"

namespace vcl {

std::wstring ApplicationTitleFromPath(std::wstring_view exePath) {
  std::wstring_view name = FileNameOf(exePath);
  name = name.substr(0, name.find(L'.'));
  std::wstring title(name);
  // The system's case mapping knows every script; the C runtime's towlower in its default locale
  // lowers ASCII only.
  if (title.size() > 1) CharLowerBuffW(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  return title;
}

}  // namespace vcl
