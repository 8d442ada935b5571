// The rich-edit library comes from the system, never from the executable's folder: a fake
// riched20.dll planted beside a copy of the program is never loaded, and the document still
// shows. Windows looks in the executable's folder first for a library loaded by its bare name;
// Wine prefers its own built-in library unless told (WINEDLLOVERRIDES) to take such a file.
#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "TestPlatform.h"
#include "Wait.h"
#include "WindowQuery.h"
#include "helpers/FakeRichEditSignal.h"

namespace e2e {
namespace {

// This process's DLL overrides, plus a preference for a riched20.dll found beside the program;
// only Wine reads them.
std::vector<std::pair<std::string, std::string>> PreferLocalRichEdit() {
  char current[1024] = "";
  GetEnvironmentVariableA("WINEDLLOVERRIDES", current, sizeof current);
  std::string overrides = current;
  if (!overrides.empty()) overrides += ";";
  return {{"WINEDLLOVERRIDES", overrides + "riched20=n,b"}};
}

using SafeLoadTest = ProgramTest;

TEST_F(SafeLoadTest, FakeRichEditBesideTheProgramIsNeverLoaded) {
  WorkDirectory& planted = NewDirectory(L"planted");
  planted.CopyFileIn(FakeRichEditPath(), L"riched20.dll");
  planted.CopyFileIn(ByNameLoaderPath(), L"ByNameLoader.exe");
  planted.CopyFileIn(ProgramPath(), L"RtfView.exe");
  planted.WriteFile(kDocumentName, "{\\rtf1 Safe {\\b and} sound}");
  const std::wstring marker = planted.PathOf(kFakeRichEditMarker);

  // The trap works: a load by bare name from that folder picks up the fake, which leaves its
  // marker. The loader is run to its end; nothing of it is looked at but the marker.
  RunToEnd({.Executable = planted.PathOf(L"ByNameLoader.exe"),
            .WorkingDirectory = planted.Path(),
            .WineEnvironment = PreferLocalRichEdit()});
  if (GetFileAttributesW(marker.c_str()) == INVALID_FILE_ATTRIBUTES) {
    // Under Wine the overrides must make it work. A Windows that never takes riched20.dll from
    // an executable's folder is safe whatever the program does, and this test proves nothing.
    ASSERT_FALSE(tests::OnWine()) << "the fake riched20.dll is not picked up by a load by bare "
                                     "name; this test proves nothing until it is";
    GTEST_SKIP() << "this system does not load a riched20.dll from the executable's folder even "
                    "by its bare name, so the trap cannot be set";
  }
  ASSERT_TRUE(WaitUntil([&] { return DeleteFileW(marker.c_str()) != FALSE; }));

  Start({.Executable = planted.PathOf(L"RtfView.exe"),
         .WorkingDirectory = planted.Path(),
         .WineEnvironment = PreferLocalRichEdit()});
  const MainWindowParts parts = WaitForParts();
  EXPECT_EQ(GetFileAttributesW(marker.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the program loaded the fake riched20.dll";
  ASSERT_TRUE(parts.Editor);
  EXPECT_EQ(Utf8(EditorText(parts.Editor)), "Safe and sound");
  const CHARFORMAT2W format = SelectionFormat(Program().Process(), parts.Editor, 5, 8);
  EXPECT_TRUE((format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD)) << "\"and\" is not bold";
  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
