// The error box's owner, and the program's windows disabled while it shows and enabled after it,
// with the program in the foreground and in the background; and a report that runs out of
// memory itself, which still shows a box and lets nothing escape. Which window is active is
// global, so these tests run alone.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "Application.h"
#include "ErrorBoxWatch.h"
#include "Exceptions.h"
#include "Forms.h"
#include "MessagePump.h"
#include "Unicode.h"

// Every allocation of this test program goes through here, so that a test can make them fail.
namespace {
std::atomic<bool> failAllocations{false};
}  // namespace

void* operator new(std::size_t size) {
  if (failAllocations) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Two shown forms of the program.
class ErrorBoxOwner : public testing::Test {
 protected:
  void SetUp() override {
    for (auto& form : forms_) {
      form = std::make_unique<vcl::TForm>(nullptr);
      form->SetClientWidth(200);
      form->SetClientHeight(100);
      form->Show();
    }
    tests::PumpMessages();
  }
  void TearDown() override {
    for (auto& form : forms_) form.reset();
  }

  HWND Form1() { return forms_[0]->Handle(); }
  HWND Form2() { return forms_[1]->Handle(); }
  static HWND ApplicationWindow() { return vcl::Application->Handle(); }

  std::unique_ptr<vcl::TForm> forms_[2];
};

TEST_F(ErrorBoxOwner, InTheForegroundIsTheActiveWindowAndTheOthersAreDisabledUntilTheBoxGoes) {
  SetForegroundWindow(Form1());
  tests::PumpMessages();
  ASSERT_EQ(GetActiveWindow(), Form1());
  const TBoxSight box =
      Report([] { throw vcl::Exception(L"Stop"); }, {Form1(), Form2(), ApplicationWindow()});
  ASSERT_TRUE(box.Seen);
  EXPECT_EQ(box.Owner, Form1()) << "owner";
  EXPECT_FALSE(box.EnabledWhileShown[0]) << "the owner, while the box shows";
  EXPECT_FALSE(box.EnabledWhileShown[1]) << "the other form, while the box shows";
  EXPECT_TRUE(box.EnabledWhileShown[2]) << "the hidden application window, while the box shows";
  EXPECT_TRUE(IsWindowEnabled(Form1())) << "the owner, after the box";
  EXPECT_TRUE(IsWindowEnabled(Form2())) << "the other form, after the box";
  EXPECT_TRUE(IsWindowEnabled(ApplicationWindow())) << "the application window, after the box";
}

// A window of another thread takes the foreground, as another program's would: this thread then
// has no active window.
class TForegroundElsewhere {
 public:
  TForegroundElsewhere() {
    thread_ = std::thread([this] {
      HWND window = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                    0, 200, 100, nullptr, nullptr, nullptr, nullptr);
      SetForegroundWindow(window);
      ready_ = true;
      while (!done_) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
      }
      DestroyWindow(window);
    });
    while (!ready_) Sleep(5);
    for (int i = 0; i < 200 && GetActiveWindow(); ++i) {
      tests::PumpMessages();
      Sleep(5);
    }
  }
  ~TForegroundElsewhere() {
    done_ = true;
    thread_.join();
  }
  TForegroundElsewhere(const TForegroundElsewhere&) = delete;
  TForegroundElsewhere& operator=(const TForegroundElsewhere&) = delete;

 private:
  std::atomic<bool> ready_{false}, done_{false};
  std::thread thread_;
};

TEST_F(ErrorBoxOwner, InTheBackgroundIsTheApplicationWindowAndEveryFormIsDisabledUntilTheBoxGoes) {
  TForegroundElsewhere elsewhere;
  ASSERT_EQ(GetActiveWindow(), nullptr) << "the program is still the active one";
  EnableWindow(Form2(), FALSE);  // disabled before the box: it stays so after it
  const TBoxSight box =
      Report([] { throw vcl::Exception(L"Stop"); }, {Form1(), Form2(), ApplicationWindow()});
  ASSERT_TRUE(box.Seen);
  EXPECT_EQ(box.Owner, ApplicationWindow()) << "owner";
  EXPECT_FALSE(box.EnabledWhileShown[0]) << "the form, while the box shows";
  EXPECT_FALSE(box.EnabledWhileShown[1]) << "the form disabled before, while the box shows";
  EXPECT_FALSE(box.EnabledWhileShown[2]) << "the application window (the owner), while shown";
  EXPECT_TRUE(IsWindowEnabled(Form1())) << "the form, after the box";
  EXPECT_FALSE(IsWindowEnabled(Form2())) << "the form disabled before, after the box";
  EXPECT_TRUE(IsWindowEnabled(ApplicationWindow())) << "the application window, after the box";
}

TEST_F(ErrorBoxOwner, AReportWithoutMemoryStillShowsTheMessageAndLetsNothingEscape) {
  const TBoxSight box =
      Report([] { throw vcl::Exception(L"Not found"); }, {Form1(), Form2()}, &failAllocations);
  ASSERT_TRUE(box.Seen) << "no box";
  EXPECT_EQ(vcl::ToUtf8(box.Text), "Not found")
      << "the message as it stands, with no room for a \".\"";
  EXPECT_EQ(box.Icon, LoadIconW(nullptr, IDI_ERROR));
  EXPECT_EQ(box.Owner, nullptr) << "a task-modal box of its own";
  EXPECT_FALSE(box.EnabledWhileShown[0]) << "a form, while the box shows";
  EXPECT_FALSE(box.EnabledWhileShown[1]) << "the other form, while the box shows";
  EXPECT_TRUE(IsWindowEnabled(Form1())) << "after the box";
  EXPECT_TRUE(IsWindowEnabled(Form2())) << "after the box";

  const TBoxSight outOfMemory = Report([] { throw std::bad_alloc(); }, {}, &failAllocations);
  ASSERT_TRUE(outOfMemory.Seen) << "no box for std::bad_alloc";
  EXPECT_EQ(vcl::ToUtf8(outOfMemory.Text), "メモリが不足しています.");
}

}  // namespace
