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
    const char* Name;
    std::function<void()> ThrowIt;
    const char* Text;
  } cases[] = {
      {"the platform's exception", [] { throw vcl::Exception(L"Not found"); }, "Not found."},
      {"a message already ending in a full stop", [] { throw vcl::Exception(L"Done."); }, "Done."},
      {"out of memory", [] { throw std::bad_alloc(); }, "メモリが不足しています."},
      {"another standard exception", [] { throw std::runtime_error("plain"); }, "plain."},
      {"anything else", [] { throw 42; }, "不明な例外が発生しました."},
  };
  const HICON errorIcon = LoadIconW(nullptr, IDI_ERROR);
  for (const auto& c : cases) {
    const TBoxSight box = Report(c.ThrowIt);
    ASSERT_TRUE(box.Seen) << c.Name << ": no box";
    EXPECT_EQ(vcl::ToUtf8(box.Text), c.Text) << c.Name;
    EXPECT_EQ(vcl::ToUtf8(box.Caption), vcl::ToUtf8(vcl::Application->Title())) << c.Name;
    EXPECT_EQ(box.Icon, errorIcon) << c.Name << ": not the error icon";
    EXPECT_EQ(box.OkButtons, 1) << c.Name;
    EXPECT_EQ(box.OtherButtons, 0) << c.Name;
  }
}

TEST(ErrorBox, TheSilentExceptionShowsNothing) {
  EXPECT_FALSE(Report([] { throw vcl::EAbort(L"quiet"); }).Seen);
}

}  // namespace
