// A system call that fails raises the platform's exception with the platform's text and, after
// it, the system's own words for the call's error: the windows of the platform's controls and the
// file stream.
#include <cwchar>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Controls.h"
#include "Exceptions.h"
#include "Streams.h"
#include "Unicode.h"

namespace {

// The system's message for the error, as FormatMessageW gives it, without what it ends in after
// its last word (line breaks, spaces, a full stop).
std::wstring SystemWords(DWORD error) {
  wchar_t text[512] = L"";
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           error, 0, text, 512, nullptr);
  while (n > 0 && (text[n - 1] <= L' ' || text[n - 1] == L'.')) --n;
  return std::wstring(text, n);
}

// A control whose window cannot be made, for the reason its row gives.
class TUnmakeable : public vcl::TWinControl {
 public:
  TUnmakeable(const wchar_t* systemClass, HWND parentWindow)
      : TWinControl(nullptr), systemClass_(systemClass), parentWindow_(parentWindow) {}

 protected:
  void CreateParams(vcl::TCreateParams& params) override {
    TWinControl::CreateParams(params);
    params.SystemClass = systemClass_;
    params.WndParent = parentWindow_;
  }

 private:
  const wchar_t* systemClass_;
  HWND parentWindow_;
};

HWND GoneWindow() {
  HWND window =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  DestroyWindow(window);
  return window;
}

std::wstring TemporaryFile() {
  wchar_t directory[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  GetTempFileNameW(directory, L"rtv", 0, path);
  return path;
}

TEST(SystemError, AFailedCallIsReportedWithTheSystemsWords) {
  const std::wstring file = TemporaryFile();
  const struct {
    const char* Name;
    std::function<void()> Fail;
    const char* Exception;
    std::wstring Text;  // the platform's part, before the system's words
    DWORD Error;
  } cases[] = {
      {"a system window class that does not exist",
       [] { (void)TUnmakeable(L"RtfViewNoSuchClass", nullptr).Handle(); }, "EOutOfResources",
       L"ウィンドウ クラス RtfViewNoSuchClass を登録できません。 ", ERROR_CLASS_DOES_NOT_EXIST},
      {"a window whose parent window has gone",
       [] { (void)TUnmakeable(L"BUTTON", GoneWindow()).Handle(); }, "EOutOfResources",
       L"ウィンドウ TWinControl を作成できません。 ", ERROR_INVALID_WINDOW_HANDLE},
      {"a file stream moved before its start", [&file] { vcl::TFileStream(file).Seek(-1); },
       "EReadError", L"ストリームからの読み込みに失敗しました。 ", ERROR_NEGATIVE_SEEK},
  };
  for (const auto& c : cases) {
    std::string raised = "nothing";
    try {
      c.Fail();
    } catch (const vcl::Exception& e) {
      raised = vcl::ToUtf8(e.ClassName()) + ": " + vcl::ToUtf8(e.Message());
    }
    const std::wstring words = SystemWords(c.Error);
    EXPECT_FALSE(words.empty()) << c.Name << ": the system has no words for " << c.Error;
    EXPECT_EQ(raised, std::string(c.Exception) + ": " + vcl::ToUtf8(c.Text + words)) << c.Name;
  }
  DeleteFileW(file.c_str());
}

}  // namespace
