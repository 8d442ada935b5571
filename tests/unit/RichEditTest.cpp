// The rich edit as the program uses it: its window's styles, loading through its lines, and
// keeping its content when a style change makes the window anew.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <richedit.h>

#include "ComCtrls.h"
#include "Exceptions.h"
#include "Forms.h"

namespace {

// A stream that fails every read.
class TFailingStream final : public vcl::TStream {
 public:
  size_t Read(void*, size_t) override { vcl::Raise<vcl::EReadError>(L"device error"); }
  int64_t Seek(int64_t) override { return 0; }
  int64_t Position() override { return 0; }
  int64_t Size() override { return 100; }
};

std::wstring TextOf(HWND hwnd) {
  std::wstring text(GetWindowTextLengthW(hwnd), L'\0');
  GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size() + 1));
  return text;
}

bool IsBold(HWND hwnd, LONG from, LONG to) {
  CHARRANGE range{from, to};
  SendMessageW(hwnd, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageW(hwnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return (format.dwMask & CFM_BOLD) && (format.dwEffects & CFE_BOLD);
}

// A form holding a rich edit set up as the program's: no word wrap, both scroll bars kept.
class RichEdit : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<vcl::TForm>(nullptr);
    edit_ = new vcl::TRichEdit(form_.get());
    edit_->SetParent(form_.get());
    edit_->SetAlign(vcl::TAlign::alClient);
    edit_->SetWordWrap(false);
    edit_->SetScrollBars(vcl::TScrollStyle::ssBoth);
    edit_->SetHideScrollBars(false);
  }
  void Load(const std::string& bytes) {
    vcl::TBytesStream stream(bytes.data(), bytes.size());
    edit_->Lines().LoadFromStream(stream);
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TRichEdit* edit_ = nullptr;
};

TEST_F(RichEdit, WindowHasTheStylesOfItsSettings) {
  const LONG style = GetWindowLongW(edit_->Handle(), GWL_STYLE);
  const struct {
    const char* name;
    LONG bit;
    bool set;
  } cases[] = {
      {"ES_MULTILINE", ES_MULTILINE, true},
      {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, true},
      {"WS_HSCROLL", WS_HSCROLL, true},
      {"WS_VSCROLL", WS_VSCROLL, true},
      {"ES_DISABLENOSCROLL", ES_DISABLENOSCROLL, true},
      {"ES_NOHIDESEL", ES_NOHIDESEL, false},
      {"ES_READONLY", ES_READONLY, false},
  };
  for (const auto& c : cases) EXPECT_EQ((style & c.bit) != 0, c.set) << c.name;
  EXPECT_TRUE(GetWindowLongW(edit_->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  wchar_t className[64];
  GetClassNameW(edit_->Handle(), className, 64);
  EXPECT_STREQ(className, L"TRichEdit");
}

TEST_F(RichEdit, LoadsRtfFormattedAndOtherBytesAsPlainText) {
  Load("{\\rtf1\\ansi plain {\\b bold} end}");
  EXPECT_EQ(TextOf(edit_->Handle()), L"plain bold end");
  EXPECT_TRUE(IsBold(edit_->Handle(), 6, 10));
  EXPECT_FALSE(IsBold(edit_->Handle(), 0, 5));
  Load("{\\b not rtf}");
  EXPECT_EQ(TextOf(edit_->Handle()), L"{\\b not rtf}");
}

TEST_F(RichEdit, RtfCutShortLoadsTheWholeFileAsPlainText) {
  const std::string cut = "{\\rtf1\\ansi first {\\b second";
  Load(cut);
  EXPECT_EQ(TextOf(edit_->Handle()), std::wstring(cut.begin(), cut.end()));
}

TEST_F(RichEdit, AStreamThatFailsInBothPassesRaisesEOutOfResources) {
  TFailingStream stream;
  try {
    edit_->Lines().LoadFromStream(stream);
    FAIL() << "no exception";
  } catch (const vcl::EOutOfResources& e) {
    EXPECT_EQ(e.Message(), L"ストリームからの読み込みに失敗しました");
  }
}

TEST_F(RichEdit, AStyleChangeMakesTheWindowAnewAndKeepsTheContent) {
  Load("{\\rtf1\\ansi keep {\\b this}}");
  HWND before = edit_->Handle();
  edit_->SetWordWrap(true);
  HWND after = edit_->Handle();
  EXPECT_NE(before, after);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_FALSE(GetWindowLongW(after, GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_EQ(TextOf(after), L"keep this");
  EXPECT_TRUE(IsBold(after, 5, 9));
}

}  // namespace
