// The rich edit as the program uses it: its window's styles, loading through its lines (what a
// failed load leaves), keeping its content when a style change makes the window anew (or saying
// that it could not), and its text limit, the same after every way a load goes.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <richedit.h>

#include "ComCtrls.h"
#include "ComponentBuilder.h"
#include "Exceptions.h"
#include "Forms.h"
#include "RichEditEngine.h"
#include "RichEditFixture.h"
#include "Unicode.h"

namespace {

using tests::Bytes;
using tests::BytesOf;
using tests::TextOf;
using tests::TFailingStream;

// RTF or plain text of at least size bytes, in lines.
std::string LongRtf(size_t size) {
  std::string rtf = "{\\rtf1\\ansi ";
  while (rtf.size() < size) rtf += "a line of the document in {\\b bold}\\par\r\n";
  return rtf + "}";
}
std::string LongText(size_t size) {
  std::string text;
  while (text.size() < size) text += "a line of the document\r\n";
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
  void SetUp() override { MakeEditor(); }
  // A new form and editor in place of the old.
  void MakeEditor() {
    form_.reset();
    form_ = std::make_unique<vcl::TForm>(nullptr);
    edit_ = tests::AddEditor(*form_);
  }
  void Load(const std::string& bytes) {
    vcl::TBytesStream stream(bytes.data(), bytes.size());
    edit_->Lines().LoadFromStream(stream);
  }
  // Runs the load and expects it to fail as a load does: EOutOfResources with the platform's
  // text. Returns whether it did.
  bool FailsToLoad(const std::function<void()>& load) {
    try {
      load();
    } catch (const vcl::EOutOfResources& e) {
      EXPECT_EQ(e.Message(), L"ストリームからの読み込みに失敗しました");
      return true;
    }
    return false;
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TRichEdit* edit_ = nullptr;
};

TEST_F(RichEdit, WindowHasTheStylesOfItsSettings) {
  const LONG style = GetWindowLongW(edit_->Handle(), GWL_STYLE);
  const struct {
    const char* Name;
    LONG Bit;
    bool Set;
  } cases[] = {
      {"ES_MULTILINE", ES_MULTILINE, true},
      {"ES_AUTOHSCROLL", ES_AUTOHSCROLL, true},
      {"WS_HSCROLL", WS_HSCROLL, true},
      {"WS_VSCROLL", WS_VSCROLL, true},
      {"ES_DISABLENOSCROLL", ES_DISABLENOSCROLL, true},
      {"ES_NOHIDESEL", ES_NOHIDESEL, false},
      {"ES_READONLY", ES_READONLY, false},
  };
  for (const auto& c : cases) EXPECT_EQ((style & c.Bit) != 0, c.Set) << c.Name;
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

// However far a failing document got, in either pass, the editor ends empty: nothing of it, and
// nothing of the document before it.
TEST_F(RichEdit, AFailedLoadLeavesTheEditorEmpty) {
  const std::string rtf = LongRtf(400'000);
  const std::string text = LongText(400'000);
  struct FailedCase {
    const char* Name;
    const std::string& Document;
    size_t FailAt;
  };
  const FailedCase cases[] = {
      {"RTF failing after 200,000 of its 400,000 bytes, in both passes", rtf, 200'000},
      {"plain text failing after 200,000 of its 400,000 bytes, in both passes", text, 200'000},
      {"RTF failing at its first byte", rtf, 0},
      {"RTF failing before its last byte", rtf, rtf.size() - 1},
      {"plain text failing before its last byte", text, text.size() - 1},
  };
  for (const auto& c : cases) {
    Load("{\\rtf1\\ansi an earlier document}");
    TFailingStream stream(BytesOf(c.Document), c.FailAt);
    EXPECT_TRUE(FailsToLoad([&] { edit_->Lines().LoadFromStream(stream); })) << c.Name;
    EXPECT_EQ(GetWindowTextLengthW(edit_->Handle()), 0) << c.Name;
  }
}

// A read that fails part-way through a real device: a pipe whose writer closes its end.
TEST_F(RichEdit, APipeClosedPartWayIsAFailedLoad) {
  const std::string rtf = LongRtf(200'000);
  tests::TBrokenPipe pipe(Bytes(rtf.begin(), rtf.begin() + rtf.size() / 2));
  vcl::TFileStream stream(pipe.Name());
  EXPECT_TRUE(FailsToLoad([&] { edit_->Lines().LoadFromStream(stream); }));
  EXPECT_EQ(GetWindowTextLengthW(edit_->Handle()), 0);
}

// A document too large for the engine is a failed load: never shown as text, never in part.
// Paragraphs priced high and runs at nothing: 2000 RTF paragraphs cost 2 MB against a budget of
// 1 MB, which their markup as one line of plain text (10,000 characters) would fit.
TEST_F(RichEdit, ADocumentTooLargeForTheEngineIsAFailedLoad) {
  std::string paragraphs = "{\\rtf1\\ansi ";
  for (int i = 0; i < 2000; ++i) paragraphs += "\\par ";
  paragraphs += "}";
  const vcl::TContentCosts costs{.PerCharacter = 1, .PerParagraph = 1000};
  struct TooLargeCase {
    const char* Name;
    std::string Document;
    uint64_t Budget;
    bool PlainText;  // the editor set to load plain text only
  };
  const TooLargeCase cases[] = {
      {"RTF of many paragraphs", paragraphs, 1'000'000, false},
      {"plain text", LongText(100'000), 2'000'000, false},
      {"plain text, the editor taking plain text only", LongText(100'000), 2'000'000, true},
  };
  for (const auto& c : cases) {
    edit_->SetPlainText(c.PlainText);
    Load("{\\rtf1\\ansi an earlier document}");
    vcl::TBytesStream stream(c.Document.data(), c.Document.size());
    EXPECT_TRUE(FailsToLoad([&] {
      vcl::LoadRichEditDocument(*edit_, stream, {.MemoryBudget = c.Budget, .Costs = &costs});
    })) << c.Name;
    EXPECT_EQ(GetWindowTextLengthW(edit_->Handle()), 0) << c.Name;
    // With room for it, the same document loads.
    stream.Seek(0);
    vcl::LoadRichEditDocument(*edit_, stream, {.MemoryBudget = c.Budget * 4, .Costs = &costs});
    EXPECT_GT(GetWindowTextLengthW(edit_->Handle()), 0) << c.Name << " with room for it";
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

namespace {

// A rich edit whose control reports a failure of one streaming message after doing its work, as
// an engine that runs out of memory would.
class TFailingRichEdit : public vcl::TRichEdit {
 public:
  using TRichEdit::TRichEdit;
  static inline UINT failing = 0;  // EM_STREAMOUT or EM_STREAMIN; 0: none fails

 protected:
  void HandleCreated() override {
    TRichEdit::HandleCreated();
    original_ = DefWndProc;
    DefWndProc = &Proc;
  }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    const LRESULT result = CallWindowProcW(original_, hwnd, msg, wparam, lparam);
    if (failing != 0 && msg == failing)
      reinterpret_cast<EDITSTREAM*>(lparam)->dwError = ERROR_NOT_ENOUGH_MEMORY;
    return result;
  }
  static inline WNDPROC original_ = nullptr;
};

TEST(RichEditContent, AStyleChangeThatCannotCarryTheContentSaysSo) {
  const struct {
    const char* Name;
    UINT Failing;
    const char* Exception;
    const char* Message;
    bool WindowMadeAnew;
  } cases[] = {
      {"the content cannot be saved: nothing changes", EM_STREAMOUT, "EWriteError",
       "ストリームへの書き込みに失敗しました", false},
      {"the content cannot be restored", EM_STREAMIN, "EReadError",
       "ストリームからの読み込みに失敗しました", true},
  };
  for (const auto& c : cases) {
    vcl::TForm form(nullptr);
    auto* edit = new TFailingRichEdit(&form);
    edit->SetParent(&form);
    edit->SetWordWrap(false);
    const std::string rtf = "{\\rtf1\\ansi keep {\\b this}}";
    vcl::TBytesStream stream(rtf.data(), rtf.size());
    edit->Lines().LoadFromStream(stream);
    const HWND before = edit->Handle();

    TFailingRichEdit::failing = c.Failing;
    std::string raised = "nothing";
    try {
      edit->SetWordWrap(true);
    } catch (const vcl::Exception& e) {
      raised = vcl::ToUtf8(e.ClassName()) + " " + vcl::ToUtf8(e.Message());
    }
    TFailingRichEdit::failing = 0;
    EXPECT_EQ(raised, std::string(c.Exception) + " " + c.Message) << c.Name;
    EXPECT_EQ(edit->Handle() != before, c.WindowMadeAnew) << c.Name;
    EXPECT_EQ(edit->WordWrap(), c.WindowMadeAnew) << c.Name << ": the setting";
    EXPECT_EQ((GetWindowLongW(edit->Handle(), GWL_STYLE) & ES_AUTOHSCROLL) == 0, c.WindowMadeAnew)
        << c.Name << ": the window's style";
    if (!c.WindowMadeAnew) {
      EXPECT_EQ(TextOf(edit->Handle()), L"keep this") << c.Name;
      EXPECT_TRUE(IsBold(edit->Handle(), 5, 9)) << c.Name;
    }
  }
}

// The limit that a window of the system class has of its own.
LRESULT OwnLimitOf(const wchar_t* systemClass) {
  vcl::LoadRichEditLibrary();
  HWND bare = CreateWindowExW(0, systemClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
  const LRESULT limit = SendMessageW(bare, EM_GETLIMITTEXT, 0, 0);
  DestroyWindow(bare);
  return limit;
}

TEST(RichEditContent, MaxLengthIsTheWindowsTextLimit) {
  const struct {
    const char* Name;
    bool RichEdit;
    std::function<void(vcl::TCustomEdit&)> Change;
    LRESULT Expected;  // 0: the control's own limit
  } cases[] = {
      {"an edit, not set", false, [](vcl::TCustomEdit&) {}, 0},
      {"an edit, set before its window", false, [](vcl::TCustomEdit& e) { e.SetMaxLength(10); },
       10},
      {"a rich edit, not set", true, [](vcl::TCustomEdit&) {}, 0},
      {"a rich edit, set before its window", true,
       [](vcl::TCustomEdit& e) { e.SetMaxLength(100000); }, 100000},
      {"a rich edit, set on its window", true,
       [](vcl::TCustomEdit& e) {
         e.HandleNeeded();
         e.SetMaxLength(50);
       },
       50},
      {"a rich edit, kept when a style change makes the window anew", true,
       [](vcl::TCustomEdit& e) {
         e.SetMaxLength(50);
         const std::string rtf = "{\\rtf1\\ansi some text}";
         vcl::TBytesStream stream(rtf.data(), rtf.size());
         static_cast<vcl::TRichEdit&>(e).Lines().LoadFromStream(stream);
         e.SetReadOnly(true);
       },
       50},
  };
  for (const auto& c : cases) {
    vcl::TForm form(nullptr);
    vcl::TCustomEdit* edit = c.RichEdit ? new vcl::TRichEdit(&form) : new vcl::TCustomEdit(&form);
    edit->SetParent(&form);
    c.Change(*edit);
    const LRESULT expected =
        c.Expected ? c.Expected : OwnLimitOf(c.RichEdit ? L"RICHEDIT20W" : L"EDIT");
    EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), expected) << c.Name;
  }
}

// The text-limit messages that reach the thread's rich-edit windows, recorded by a hook that sees
// each sent message before its window does.
class TLimitMessages {
 public:
  struct TMessage {
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
  };
  TLimitMessages()
      : hook_(SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId())) {
    EXPECT_NE(hook_, nullptr) << "no hook";
    seen_.clear();
  }
  TLimitMessages(const TLimitMessages&) = delete;
  TLimitMessages& operator=(const TLimitMessages&) = delete;
  ~TLimitMessages() { UnhookWindowsHookEx(hook_); }

  // Each message as "EM_EXLIMITTEXT 0 100000", one a line.
  [[nodiscard]] static std::string Described() {
    std::string text;
    for (const TMessage& m : seen_)
      text += std::string(m.Message == EM_LIMITTEXT ? "EM_LIMITTEXT " : "EM_EXLIMITTEXT ") +
              std::to_string(m.WParam) + " " + std::to_string(m.LParam) + "\n";
    return text;
  }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && (sent.message == EM_LIMITTEXT || sent.message == EM_EXLIMITTEXT))
      seen_.push_back({sent.message, sent.wParam, sent.lParam});
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline std::vector<TMessage> seen_;
  HHOOK hook_;
};

// MaxLength reaches a rich edit through EM_EXLIMITTEXT: EM_LIMITTEXT is the edit control's, and
// Windows documents EM_EXLIMITTEXT for a rich edit's limits above 64K. Wine's engine takes either
// the same way (100,000 by either gives 100,000), so the test watches which message is sent.
TEST(RichEditContent, MaxLengthReachesARichEditThroughItsOwnMessage) {
  const struct {
    const char* Name;
    std::function<void(vcl::TRichEdit&)> Change;
  } cases[] = {
      {"set before its window", [](vcl::TRichEdit& e) { e.SetMaxLength(100'000); }},
      {"set on its window",
       [](vcl::TRichEdit& e) {
         e.HandleNeeded();
         e.SetMaxLength(100'000);
       }},
  };
  for (const auto& c : cases) {
    vcl::TForm form(nullptr);
    auto* edit = new vcl::TRichEdit(&form);
    edit->SetParent(&form);
    const TLimitMessages messages;
    c.Change(*edit);
    edit->HandleNeeded();
    EXPECT_EQ(TLimitMessages::Described(), "EM_EXLIMITTEXT 0 100000\n") << c.Name;
    EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 100'000) << c.Name;
  }
}

TEST(RichEditContent, AStoredMaxLengthReachesTheWindow) {
  vcl::TForm form(nullptr);
  vcl::ApplyLayout(
      form, {L"TForm",
             L"Form1",
             {},
             {{L"TRichEdit", L"RichEdit1", {{L"MaxLength", vcl::TLayoutValue::Int(20)}}, {}}}});
  ASSERT_EQ(form.ControlCount(), 1u);
  auto* edit = static_cast<vcl::TWinControl*>(form.Controls(0));
  EXPECT_EQ(SendMessageW(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 20);
}

// After every way a load can go the editor's text limit is the one that MaxLength gives it (with
// 0, the control's own), though the RTF pass raises it while it streams, Windows cutting RTF at
// the limit, and Wine raises it to the length of plain text streamed past it. A limit below the
// text cuts nothing.
TEST_F(RichEdit, TheTextLimitIsTheSameWhateverTheLoad) {
  const struct {
    const char* Name;
    std::function<void()> Run;
  } cases[] = {
      {"no load", [] {}},
      {"RTF", [&] { Load(LongRtf(50'000)); }},
      {"plain text, after the RTF pass failed", [&] { Load(LongText(50'000)); }},
      {"RTF cut short, shown as plain text", [&] { Load(LongRtf(50'000).substr(0, 40'000)); }},
      {"a failed load",
       [&] {
         TFailingStream stream(BytesOf(LongRtf(50'000)), 20'000);
         FailsToLoad([&] { edit_->Lines().LoadFromStream(stream); });
       }},
  };
  for (const int maxLength : {0, 100'000}) {
    const LRESULT expected = maxLength ? maxLength : OwnLimitOf(L"RICHEDIT20W");
    for (const auto& c : cases) {
      MakeEditor();
      edit_->SetMaxLength(maxLength);
      c.Run();
      EXPECT_EQ(SendMessageW(edit_->Handle(), EM_GETLIMITTEXT, 0, 0), expected)
          << c.Name << ", MaxLength " << maxLength;
    }
  }
  // The limit restored below a loaded document leaves the document whole.
  MakeEditor();
  const std::string text = LongText(50'000);
  Load(text);
  EXPECT_EQ(GetWindowTextLengthW(edit_->Handle()), static_cast<int>(text.size()));
}

}  // namespace
