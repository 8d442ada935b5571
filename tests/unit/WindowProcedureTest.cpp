// No exception leaves the window procedure: whatever a window's message processing raises, on a
// control, a form or the hidden application window, reaches the application's report (its error
// box), and the window answers the message with the result set before the exception, 0 unless
// the handler had set another.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Application.h"
#include "ErrorBoxWatch.h"
#include "Exceptions.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Unicode.h"

namespace {

constexpr UINT kThrow = WM_USER + 1;

// The message processing of control, for as long as this lives, raises whatever throwIt raises
// on kThrow, and handles every other message as before.
class TThrowingWindowProc {
 public:
  TThrowingWindowProc(vcl::TWinControl& control, std::function<void(vcl::TMessage&)> throwIt)
      : control_(control), standard_(control.WindowProc) {
    control.WindowProc = [this, throwIt = std::move(throwIt)](vcl::TMessage& message) {
      if (message.Msg == kThrow)
        throwIt(message);
      else
        standard_(message);
    };
  }
  TThrowingWindowProc(const TThrowingWindowProc&) = delete;
  TThrowingWindowProc& operator=(const TThrowingWindowProc&) = delete;
  ~TThrowingWindowProc() { control_.WindowProc = standard_; }

 private:
  vcl::TWinControl& control_;
  std::function<void(vcl::TMessage&)> standard_;
};

TEST(WindowProcedure, WhatAWindowsMessageProcessingRaisesIsReportedAndTheAnswerIsTheResultSoFar) {
  vcl::TForm form(nullptr);
  auto* button = new vcl::TButton(&form);
  button->SetParent(&form);
  form.HandleNeeded();
  vcl::TWinControl* applicationWindow = vcl::TWinControl::FromHandle(vcl::Application->Handle());
  ASSERT_TRUE(applicationWindow) << "the hidden application window has no object";

  const auto platformException = [](vcl::TMessage&) {
    throw vcl::EInvalidOperation(L"Cannot do that");
  };
  const auto noException = [](vcl::TMessage&) { throw 42; };
  const auto afterAnAnswer = [](vcl::TMessage& message) {
    message.Result = 7;
    throw vcl::Exception(L"After the answer");
  };
  const struct {
    const char* Name;
    vcl::TWinControl* Window;
    std::function<void(vcl::TMessage&)> ThrowIt;
    const char* Shown;
    LRESULT Answer;
  } cases[] = {
      {"a button on a form, the platform's exception", button, platformException, "Cannot do that.",
       0},
      {"a button on a form, a result set before the exception", button, afterAnAnswer,
       "After the answer.", 7},
      {"a form, a value that is no exception", &form, noException, "不明な例外が発生しました.", 0},
      {"the hidden application window, the platform's exception", applicationWindow,
       platformException, "Cannot do that.", 0},
      {"the hidden application window, a result set before the exception", applicationWindow,
       afterAnAnswer, "After the answer.", 7},
  };
  for (const auto& c : cases) {
    HWND hwnd = c.Window->Handle();
    {
      TThrowingWindowProc throwing(*c.Window, c.ThrowIt);
      LRESULT answer = -1;
      const TBoxSight box = WatchForBox([&] { answer = SendMessageW(hwnd, kThrow, 0, 0); });
      EXPECT_TRUE(box.Seen) << c.Name << ": no box";
      EXPECT_EQ(vcl::ToUtf8(box.Text), c.Shown) << c.Name;
      EXPECT_EQ(answer, c.Answer) << c.Name;
    }
    // The window goes on handling its messages on the same road.
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0),
              static_cast<LRESULT>(c.Window->Caption().size()))
        << c.Name << ": after the exception";
  }
}

}  // namespace
