// The editor's context-menu filter with a real editor window: a request outside the client
// area is answered with 0 and reaches nobody; one inside takes the standard road, which gives
// the editor the focus and hands the request, unchanged, to the rich-edit control's own window
// procedure exactly once. On a form that is not shown the editor cannot take the focus, and the
// exception that says so ends in the application's report.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ErrorBoxWatch.h"
#include "Exceptions.h"
#include "MessagePump.h"
#include "RichEditFixture.h"
#include "Unicode.h"
#include "Unit1.h"

namespace {

using tests::PumpMessages;

struct TCall {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

// The program's editor, with a spy between it and the rich-edit control's own procedure.
class TSpiedRichEdit : public TplRichEdit {
 public:
  using TplRichEdit::TplRichEdit;
  static inline std::vector<TCall> Calls;

 protected:
  void HandleCreated() override {
    TplRichEdit::HandleCreated();
    original_ = DefWndProc;
    DefWndProc = &Spy;
  }

 private:
  static LRESULT CALLBACK Spy(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_CONTEXTMENU) Calls.push_back({msg, wparam, lparam});
    return CallWindowProcW(original_, hwnd, msg, wparam, lparam);
  }
  static inline WNDPROC original_ = nullptr;
};

// A shown form with a button (which holds the focus) and the editor below it, set up as the
// program sets up its own.
class ContextMenuFilter : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<vcl::TForm>(nullptr);
    form_->SetClientWidth(484);
    form_->SetClientHeight(375);
    button_ = new vcl::TButton(form_.get());
    button_->SetParent(form_.get());
    editor_ = tests::AddEditor<TSpiedRichEdit>(*form_);
    form_->Show();
    SetForegroundWindow(form_->Handle());
    tests::PumpMessages();
    button_->SetFocus();
    ASSERT_EQ(GetFocus(), button_->Handle());
    TSpiedRichEdit::Calls.clear();
  }
  void TearDown() override { form_.reset(); }

  std::unique_ptr<vcl::TForm> form_;
  vcl::TButton* button_ = nullptr;
  TSpiedRichEdit* editor_ = nullptr;
};

TEST_F(ContextMenuFilter, RequestsOutsideTheClientAreaStopAtTheFilter) {
  HWND hwnd = editor_->Handle();
  RECT window;
  GetWindowRect(hwnd, &window);
  const POINT o = editor_->ClientOrigin();
  const RECT c = editor_->ClientRect();
  const struct {
    const char* Name;
    LONG X, Y;
  } cases[] = {
      {"vertical scroll bar", o.x + c.right + 2, o.y + c.bottom / 2},
      {"horizontal scroll bar", o.x + c.right / 2, o.y + c.bottom + 2},
      {"square between the scroll bars", o.x + c.right + 2, o.y + c.bottom + 2},
      {"left border", window.left, o.y + 5},
      {"one past the right edge", o.x + c.right, o.y},
      {"one past the bottom edge", o.x, o.y + c.bottom},
      {"one before the left edge", o.x - 1, o.y},
      {"one above the top edge", o.x, o.y - 1},
      {"no position (-1, -1)", -1, -1},
  };
  for (const auto& p : cases) {
    const LRESULT result =
        editor_->Perform(WM_CONTEXTMENU, reinterpret_cast<int32_t>(hwnd), tests::Pack(p.X, p.Y));
    EXPECT_EQ(result, 0) << p.Name;
    EXPECT_EQ(GetFocus(), button_->Handle()) << p.Name;
    EXPECT_TRUE(TSpiedRichEdit::Calls.empty()) << p.Name;
    TSpiedRichEdit::Calls.clear();
  }
  // The same through the window itself, as the system delivers the request.
  EXPECT_EQ(SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                         tests::Pack(o.x + c.right + 2, o.y + 3)),
            0);
  EXPECT_EQ(GetFocus(), button_->Handle());
  EXPECT_TRUE(TSpiedRichEdit::Calls.empty());
}

TEST_F(ContextMenuFilter, RequestsInsideFocusTheEditorAndReachTheControlOnceUnchanged) {
  HWND hwnd = editor_->Handle();
  const POINT o = editor_->ClientOrigin();
  const RECT c = editor_->ClientRect();
  const struct {
    const char* Name;
    LONG X, Y;
  } cases[] = {
      {"client (0, 0)", o.x, o.y},
      {"bottom-right client pixel", o.x + c.right - 1, o.y + c.bottom - 1},
      {"middle of the text", o.x + c.right / 2, o.y + c.bottom / 2},
  };
  for (const auto& p : cases) {
    button_->SetFocus();
    TSpiedRichEdit::Calls.clear();
    const LPARAM lparam = tests::Pack(p.X, p.Y);
    const LRESULT result =
        SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(button_->Handle()), lparam);
    EXPECT_EQ(result, 0) << p.Name;
    EXPECT_EQ(GetFocus(), hwnd) << p.Name;
    EXPECT_EQ(form_->ActiveControl(), editor_) << p.Name;
    ASSERT_EQ(TSpiedRichEdit::Calls.size(), 1u) << p.Name;
    EXPECT_EQ(TSpiedRichEdit::Calls[0].Msg, static_cast<UINT>(WM_CONTEXTMENU)) << p.Name;
    EXPECT_EQ(TSpiedRichEdit::Calls[0].WParam, reinterpret_cast<WPARAM>(button_->Handle()))
        << p.Name;
    EXPECT_EQ(TSpiedRichEdit::Calls[0].LParam, lparam) << p.Name;
  }
}

// The standard handling's SetFocus raises EInvalidOperation: through Perform, which takes the
// message past the window procedure, the caller gets the exception; through the window, the
// window procedure reports it in the application's box and answers 0. Either way the request
// goes no further.
TEST(ContextMenuFilterOnAHiddenForm, ARequestInsideReportsThatTheEditorCannotTakeTheFocus) {
  vcl::TForm form(nullptr);
  form.SetClientWidth(484);
  form.SetClientHeight(375);
  auto* editor = tests::AddEditor<TSpiedRichEdit>(form);
  HWND hwnd = editor->Handle();
  ASSERT_FALSE(IsWindowVisible(hwnd));
  const POINT o = editor->ClientOrigin();
  const LPARAM inside = tests::Pack(o.x + 5, o.y + 5);
  TSpiedRichEdit::Calls.clear();

  std::string raised = "nothing";
  try {
    editor->Perform(WM_CONTEXTMENU, reinterpret_cast<int32_t>(hwnd), inside);
  } catch (const vcl::Exception& e) {
    raised = vcl::ToUtf8(e.ClassName()) + ": " + vcl::ToUtf8(e.Message());
  }
  EXPECT_EQ(raised, "EInvalidOperation: 無効または非表示のウィンドウにはフォーカスを移せません")
      << "through Perform";
  EXPECT_TRUE(TSpiedRichEdit::Calls.empty()) << "through Perform";

  LRESULT answer = -1;
  const TBoxSight box = WatchForBox(
      [&] { answer = SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), inside); });
  EXPECT_TRUE(box.Seen) << "through the window: no box";
  EXPECT_EQ(vcl::ToUtf8(box.Text), "無効または非表示のウィンドウにはフォーカスを移せません.")
      << "through the window";
  EXPECT_EQ(answer, 0) << "through the window";
  EXPECT_TRUE(TSpiedRichEdit::Calls.empty()) << "through the window";
  EXPECT_EQ(form.ActiveControl(), nullptr);
}

}  // namespace
