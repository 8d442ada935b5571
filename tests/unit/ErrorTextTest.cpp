// The platform's wording rules: pure functions, tested as tables.
#include "ErrorText.h"

#include <gtest/gtest.h>

#include "ApplicationTitle.h"

namespace {

std::string Show(const std::wstring& text) {
  return testing::PrintToString(text);
}

TEST(ErrorText, FinalPeriodIsAddedOnlyAfterCharactersAboveFullStop) {
  const struct {
    const wchar_t* Message;
    const wchar_t* Shown;
  } cases[] = {
      {L"", L""},
      {L"Not found", L"Not found."},
      {L"Error 42", L"Error 42."},
      {L"Done.", L"Done."},
      {L"Stop!", L"Stop!"},
      {L"Trailing ", L"Trailing "},
      {L"(see above)", L"(see above)"},
      {L"a,", L"a,"},
      {L"dash-", L"dash-"},     // U+002D, just below "."
      {L"slash/", L"slash/."},  // U+002F, just above "."
      {L"ファイル x は開けません。 y ", L"ファイル x は開けません。 y "},
      {L"見つかりません", L"見つかりません."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcl::WithFinalPeriod(c.Message), c.Shown) << Show(c.Message);
}

TEST(ErrorText, TitleIsTheFileNameCutAtItsFirstDotWithTheRestLowerCased) {
  const struct {
    const wchar_t* Path;
    const wchar_t* Title;
  } cases[] = {
      {L"C:\\Apps\\NOTES.EXE", L"Notes"},
      {L"Z:\\work\\my.tool.exe", L"my"},
      {L"RtfView.exe", L"Rtfview"},
      {L"C:\\a.b\\x.exe", L"x"},  // a dot in a directory does not count
      {L"/unix/style/ABC", L"Abc"},
      {L"C:\\dir\\.hidden.exe", L""},
      // Every script's letters, by the system's case mapping.
      {L"C:\\Apps\\NOTÉS.EXE", L"Notés"},
      {L"C:\\Apps\\ΑΒΓΔ.EXE", L"Αβγδ"},
      {L"C:\\Apps\\ÉCRAN.EXE", L"Écran"},  // the first letter stays as it is
      {L"C:\\Apps\\ПРОСМОТР.EXE", L"Просмотр"},
      {L"C:\\Apps\\ＡＢＣ.EXE", L"Ａｂｃ"},
      {L"C:\\Apps\\日本語VIEW.EXE", L"日本語view"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcl::ApplicationTitleFromPath(c.Path), c.Title) << Show(c.Path);
}

TEST(ErrorText, TopLevelReportNamesClassModuleAddressAndMessage) {
  EXPECT_EQ(vcl::TopLevelErrorText(L"EResNotFound", L"RtfView.exe", 0x0040A1B2,
                                   L"TForm1 リソースが見つかりません"),
            L"EResNotFound がモジュール RtfView.exe の 0040A1B2 で発生しました。\r\n"
            L"TForm1 リソースが見つかりません.\r\n");
  // Only a final "." itself is left alone; an empty message gets none.
  EXPECT_EQ(vcl::TopLevelErrorText(L"E", L"m", 0xABCDEF01, L"Stop!"),
            L"E がモジュール m の ABCDEF01 で発生しました。\r\nStop!.\r\n");
  EXPECT_EQ(vcl::TopLevelErrorText(L"E", L"m", 0, L"Done."),
            L"E がモジュール m の 00000000 で発生しました。\r\nDone.\r\n");
  EXPECT_EQ(vcl::TopLevelErrorText(L"E", L"m", 0, L""),
            L"E がモジュール m の 00000000 で発生しました。\r\n\r\n");
}

TEST(ErrorText, FormatAndSystemMessageTrimming) {
  EXPECT_EQ(vcl::Format(L"ファイル %s は開けません。 %s ", {L"C:\\x", L"why"}),
            L"ファイル C:\\x は開けません。 why ");
  EXPECT_EQ(vcl::Format(L"100%% of %s", {L"it"}), L"100% of it");
  EXPECT_EQ(vcl::Format(L"%s and %s", {L"one"}), L"one and ");  // missing arguments stay empty
  EXPECT_EQ(vcl::TrimSystemMessage(L"File not found.\r\n"), L"File not found");
  EXPECT_EQ(vcl::TrimSystemMessage(L"ファイルが見つかりません。\r\n"),
            L"ファイルが見つかりません。");
  EXPECT_EQ(vcl::TrimSystemMessage(L" . \t"), L"");
}

// Every trailing control character goes: C0, DEL and C1, with spaces and full stops among them.
TEST(ErrorText, SystemMessageTrimmingRemovesEveryTrailingControlCharacter) {
  const struct {
    const wchar_t* Text;
    const wchar_t* Trimmed;
  } cases[] = {
      {L"Access is denied.\r\n", L"Access is denied"},
      {L"Access is denied\x7F", L"Access is denied"},
      {L"Access is denied\x85", L"Access is denied"},
      {L"Access is denied\x80\x9F", L"Access is denied"},
      {L"Access is denied.\x7F \x85.\r\n", L"Access is denied"},
      {L"\x01\x1F\x7F\x9F", L""},
      // Not control characters: kept.
      {L"Access is denied\xA0", L"Access is denied\xA0"},
      {L"Access is denied\x7E", L"Access is denied\x7E"},
      {L"アクセスが拒否されました。", L"アクセスが拒否されました。"},
      // Only at the end.
      {L"a\x7F\x85"
       L"b",
       L"a\x7F\x85"
       L"b"},
  };
  for (const auto& c : cases) EXPECT_EQ(vcl::TrimSystemMessage(c.Text), c.Trimmed) << Show(c.Text);
}

}  // namespace
