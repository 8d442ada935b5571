// The campaign's host for RtfView's side: the program's own main window, TForm1, made from its
// stored layout as the program makes it, so that its FormCreate builds the editor and loads
// "RichText.RTF" from the working directory with Lines().LoadFromFile, exactly as at start-up.
// One process loads many documents in turn (a new form each time); the campaign restarts it
// after a crash or a hang. A CBT hook on the thread watches the load from outside the code under
// test: each editor window is subclassed as it is created, so that every EM_STREAMIN is seen
// with the control's error afterwards, and any message box is read and answered. (A
// WH_CALLWNDPROCRET hook would be simpler, but with one installed Wine 8 goes on after an access
// violation inside the window procedure, so that a crash of the program would look like a load.)
#include <windows.h>

#include <richedit.h>

#include <memory>
#include <vector>

#include "HostSide.h"
#include "MessagePump.h"
#include "Unit1.h"

namespace {

std::vector<campaign::TStreamCall> streams;
std::wstring boxText;

WNDPROC editorProcedure = nullptr;  // the procedure that the platform gave its editor windows

LRESULT CALLBACK WatchStreams(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcW(editorProcedure, window, message, wParam, lParam);
  if (message == EM_STREAMIN && lParam)
    streams.push_back({(wParam & SF_RTF) != 0,
                       static_cast<int32_t>(reinterpret_cast<const EDITSTREAM*>(lParam)->dwError)});
  return result;
}

LRESULT CALLBACK OnWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (wcscmp(className, L"TplRichEdit") == 0) {
      const auto previous = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchStreams)));
      if (previous != &WatchStreams) editorProcedure = previous;
    }
  } else if (code == HCBT_ACTIVATE) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (wcscmp(className, L"#32770") == 0) {
      wchar_t text[1024] = L"";
      GetDlgItemTextW(window, 0xFFFF, text, 1024);
      boxText += text;
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// The program's main window, made from its layout; its FormCreate loads the document.
std::unique_ptr<TForm1> form;
HWND editor = nullptr;

void NewForm() {
  editor = nullptr;
  form.reset();
  form = std::make_unique<TForm1>(nullptr);
  form->Construct();
  editor = FindWindowExW(form->Handle(), nullptr, L"TplRichEdit", nullptr);
}

campaign::THostReport LoadOnce() {
  streams.clear();
  boxText.clear();
  campaign::THostReport report;
  NewForm();
  if (!editor) {
    report.Detail = "the form has no editor";
    return report;
  }
  campaign::ShowQuietly(form->Handle());
  tests::PumpMessages();
  campaign::SaveText(editor, report);
  report.Kind = campaign::THostReport::TKind::Loaded;
  report.Streams = streams;
  report.Box = Utf8(boxText);
  return report;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  SetWindowsHookExW(WH_CBT, &OnWindow, nullptr, GetCurrentThreadId());
  return campaign::RunHostLoop({.Load = &LoadOnce,
                                .Control = [] { return editor; },
                                .Close =
                                    [] {
                                      editor = nullptr;
                                      form.reset();
                                    },
                                .FaultIn =
                                    [](EDITSTREAMCALLBACK callback) {
                                      NewForm();
                                      campaign::StreamInFaulting(editor, callback);
                                    }});
}
