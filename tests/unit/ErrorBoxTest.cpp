// What the user sees of a reported exception: the error box's text, caption, icon and button.
// The box's owner and the windows it disables are tests of their own (foreground/), which take
// the foreground.
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Application.h"
#include "ErrorBoxWatch.h"
#include "Exceptions.h"
#include "Unicode.h"

namespace {

TEST(ErrorBox, ShowsTheMessageWithTheErrorIconAndOneOkButton) {
  const struct {
    const char* name;
    std::function<void()> throwIt;
    const char* text;
  } cases[] = {
      {"the platform's exception", [] { throw vcl::Exception(L"Not found"); }, "Not found."},
      {"a message already ending in a full stop", [] { throw vcl::Exception(L"Done."); }, "Done."},
      {"out of memory", [] { throw std::bad_alloc(); }, "メモリが不足しています."},
      {"another standard exception", [] { throw std::runtime_error("plain"); }, "plain."},
      {"anything else", [] { throw 42; }, "不明な例外が発生しました."},
  };
  const HICON errorIcon = LoadIconW(nullptr, IDI_ERROR);
  for (const auto& c : cases) {
    const TBoxSight box = Report(c.throwIt);
    ASSERT_TRUE(box.seen) << c.name << ": no box";
    EXPECT_EQ(vcl::ToUtf8(box.text), c.text) << c.name;
    EXPECT_EQ(vcl::ToUtf8(box.caption), vcl::ToUtf8(vcl::Application->Title())) << c.name;
    EXPECT_EQ(box.icon, errorIcon) << c.name << ": not the error icon";
    EXPECT_EQ(box.okButtons, 1) << c.name;
    EXPECT_EQ(box.otherButtons, 0) << c.name;
  }
}

TEST(ErrorBox, TheSilentExceptionShowsNothing) {
  EXPECT_FALSE(Report([] { throw vcl::EAbort(L"quiet"); }).seen);
}

}  // namespace
