// A start-up that fails: the program built without its stored layout cannot construct its main
// window, reports it in the top-level error box, and ends with exit code 1.
#include <cwctype>

#include <gtest/gtest.h>

#include <windows.h>

#include "Encodings.h"
#include "Paths.h"
#include "ProcessModules.h"
#include "ProgramTest.h"
#include "RemoteIcons.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

// text is prefix, eight upper-case hexadecimal digits, suffix; gives the digits' value.
std::optional<uintptr_t> AddressBetween(const std::wstring& text, const std::wstring& prefix,
                                        const std::wstring& suffix) {
  if (text.size() != prefix.size() + 8 + suffix.size()) return std::nullopt;
  if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (text.compare(prefix.size() + 8, suffix.size(), suffix) != 0) return std::nullopt;
  uintptr_t address = 0;
  for (wchar_t c : text.substr(prefix.size(), 8)) {
    if (!(std::iswdigit(c) || (c >= L'A' && c <= L'F'))) return std::nullopt;
    address = address * 16 + (std::iswdigit(c) ? c - L'0' : c - L'A' + 10);
  }
  return address;
}

using StartupFailureTest = ProgramTest;

TEST_F(StartupFailureTest, MissingLayoutIsReportedByTheTopLevelBoxAndEndsWithCodeOne) {
  WriteDocument("{\\rtf1 Never shown.}");
  Start({.Executable = NoLayoutProgramPath()});
  const ErrorBox box = WaitForErrorBox();
  ASSERT_TRUE(box.Window);

  EXPECT_EQ(Utf8(box.Caption), Utf8(L"アプリケーション エラー"));
  EXPECT_EQ(Describe(box.Owner), "none") << "owner of the box";
  EXPECT_EQ(box.ButtonCount, 1);
  EXPECT_TRUE(box.HasOkButton);
  EXPECT_EQ(BoxIconName(Program().Process(), box.Window), "error");
  // Task-modal: while the box is open, the program's other windows are disabled.
  const HWND application = FindTopLevel(Program().Id(), L"TApplication", false);
  EXPECT_TRUE(application) << "no TApplication window";
  if (application) {
    EXPECT_FALSE(IsWindowEnabled(application)) << "the box is not task-modal";
  }
  EXPECT_FALSE(FindTopLevel(Program().Id(), L"TForm1", true)) << "a main window shows";

  const std::wstring prefix = L"EResNotFound がモジュール RtfViewNoLayout.exe の ";
  const std::wstring suffix = L" で発生しました。\r\nTForm1 リソースが見つかりません.\r\n";
  const std::optional<uintptr_t> address = AddressBetween(box.Text, prefix, suffix);
  EXPECT_TRUE(address) << "got \"" << Utf8(box.Text) << "\", expected \"" << Utf8(prefix)
                       << "XXXXXXXX" << Utf8(suffix) << "\"";
  if (address) {
    const auto module = FindModule(Program().Process(), L"RtfViewNoLayout.exe");
    ASSERT_TRUE(module) << "cannot find the executable's module in the process";
    EXPECT_TRUE(module->Holds(*address))
        << "the code address " << std::hex << *address << " lies outside the executable ("
        << module->Base << "-" << module->Base + module->Size << ")";
  }

  PressOk(box);
  ExpectExitCode(1, "OK in the error box");
}

}  // namespace
}  // namespace e2e
