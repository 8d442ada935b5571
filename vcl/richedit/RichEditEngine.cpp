#include "RichEditEngine.h"

#include "Consts.h"
#include "ErrorText.h"
#include "SystemError.h"
#include "SystemLibrary.h"

namespace vcl {

namespace {

constexpr wchar_t kRichEditLibrary[] = L"RICHED20.DLL";

[[nodiscard]] HMODULE LoadRichEditLibraryOnce() {
  const HMODULE module = LoadSystemLibrary(kRichEditLibrary);
  if (module == nullptr) {
    const DWORD error = GetLastError();
    Raise<ELibraryLoadError>(Format(consts::SLibraryLoadError,
                                    {SystemLibraryPath(kRichEditLibrary), SystemErrorText(error)}));
  }
  return module;
}

}  // namespace

HMODULE LoadRichEditLibrary() {
  // Never freed: windows of its class may exist until the process ends. An exception leaves the
  // static uninitialised, so that the next call tries again.
  static const HMODULE module = LoadRichEditLibraryOnce();
  return module;
}

}  // namespace vcl
