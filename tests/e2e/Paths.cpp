#include "Paths.h"

#include "TestFolder.h"

namespace e2e {

std::wstring ProgramPath() {
  return tests::FolderFile(RTFVIEW_EXE);
}
std::wstring NoLayoutProgramPath() {
  return tests::FolderFile(RTFVIEW_NOLAYOUT_EXE);
}
std::wstring FakeRichEditPath() {
  return tests::FolderFile(E2E_FAKE_RICHED20_DLL);
}
std::wstring ByNameLoaderPath() {
  return tests::FolderFile(E2E_BY_NAME_LOADER_EXE);
}
std::wstring ScrollBarProbePath() {
  return tests::FolderFile(E2E_SCROLL_BAR_PROBE_DLL);
}
std::wstring ClassProbePath() {
  return tests::FolderFile(E2E_CLASS_PROBE_DLL);
}
std::wstring IconProbePath() {
  return tests::FolderFile(E2E_ICON_PROBE_DLL);
}
std::wstring WorkRootPath() {
  return tests::FolderFile(E2E_WORK_ROOT);
}

}  // namespace e2e
