#include "Paths.h"

namespace e2e {

std::wstring WindowsPathOfUnixPath(std::string_view unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath)
    path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

std::wstring ProgramPath() {
  return WindowsPathOfUnixPath(RTFVIEW_EXE);
}
std::wstring NoLayoutProgramPath() {
  return WindowsPathOfUnixPath(RTFVIEW_NOLAYOUT_EXE);
}
std::wstring FakeRichEditPath() {
  return WindowsPathOfUnixPath(E2E_FAKE_RICHED20_DLL);
}
std::wstring ByNameLoaderPath() {
  return WindowsPathOfUnixPath(E2E_BY_NAME_LOADER_EXE);
}
std::wstring ScrollBarProbePath() {
  return WindowsPathOfUnixPath(E2E_SCROLL_BAR_PROBE_DLL);
}
std::wstring ClassProbePath() {
  return WindowsPathOfUnixPath(E2E_CLASS_PROBE_DLL);
}
std::string WorkRootUnixPath() {
  return E2E_WORK_ROOT;
}
std::wstring WorkRootPath() {
  return WindowsPathOfUnixPath(E2E_WORK_ROOT);
}

}  // namespace e2e
