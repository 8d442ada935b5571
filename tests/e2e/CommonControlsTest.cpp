// Common controls version 6 in the running program: the manifest binds the process to that
// side-by-side assembly, and the button that the platform layer makes is built on the Button
// class of that library, as the program's own thread finds it.
#include <algorithm>
#include <cwctype>
#include <string>

#include <gtest/gtest.h>

#include <windows.h>

#include "Encodings.h"
#include "ProcessModules.h"
#include "ProgramTest.h"
#include "RemoteClass.h"

namespace e2e {
namespace {

std::wstring Lower(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
  return text;
}

// Version 6 lives in the side-by-side store, in the folder of the assembly that the manifest
// names (name, public key token, version 6.x), never in the system folder: the system folder's
// comctl32.dll is version 5, the one a program without the manifest gets.
bool IsCommonControls6(const LoadedModule& module) {
  return Lower(module.Path)
             .find(L"\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.") !=
         std::wstring::npos;
}

using CommonControlsTest = ProgramTest;

TEST_F(CommonControlsTest, ProcessLoadsVersion6AndTheButtonClassComesFromIt) {
  WriteDocument("{\\rtf1 Short document.}");
  Start();
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Button);

  const auto comctl32 = FindModule(Program().Process(), L"comctl32.dll");
  ASSERT_TRUE(comctl32) << "the program has not loaded comctl32.dll";
  EXPECT_TRUE(IsCommonControls6(*comctl32)) << "comctl32.dll loaded from " << Utf8(comctl32->Path)
                                            << ", not from the common controls 6 assembly";

  // The button is the platform's class made from the system's "Button", whose procedure it
  // ends in; the system class must be version 6's, not user32's.
  const auto procedure = ClassProcedureModule(Program().Process(), parts.Button, L"Button");
  ASSERT_TRUE(procedure);
  std::string owner = "no module";
  for (const LoadedModule& module : ModulesOf(Program().Process())) {
    if (module.Base == *procedure) owner = Utf8(module.Path);
  }
  EXPECT_EQ(owner, Utf8(comctl32->Path)) << "the module of the Button class's procedure";

  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
