// The floor that RtfView is measured against: what any program that shows the same window must
// do, done directly on the window system, without a component layer. It initialises OLE for its
// thread, loads the common controls that its manifest (RtfView's own, with common controls 6)
// selects, loads the rich-edit library, creates a hidden owner window for its boxes, the main
// window with RtfView's frame, icons and client size, a panel 33 pixels high across its top with
// the push button "Button1" on it, and a RichEdit 2.0 child below with the editor's styles, all
// in the form's font (Tahoma, 11 pixels); turns word wrap off, raises the text limit, streams
// "RichText.RTF" from the working directory in with one EM_STREAMIN in the format it is told,
// shows the window and gives the button the focus. No stored layout, no format probing, no second
// pass.
//
//   BareRichEditView rtf     SF_RTF, the bytes as they are
//   BareRichEditView utf8    SF_TEXT | SF_UNICODE, decoded from UTF-8 (a leading mark dropped)
//   BareRichEditView ansi    SF_TEXT | SF_UNICODE, decoded from the ANSI code page
//
// A document that cannot be opened is reported in a message box, then the empty window shows.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <richedit.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kWindowClass[] = L"BareRichEditView";
// Not named after the rich edit: the bench finds the editor as the child whose class says so.
constexpr wchar_t kPanelClass[] = L"BareViewPanel";
constexpr wchar_t kOwnerClass[] = L"BareViewOwner";
constexpr wchar_t kDocument[] = L"RichText.RTF";
constexpr size_t kChunkSize = 64 * 1024;

// RtfView's window: a client area of 484 x 375, the editor below a 33-pixel panel, which holds a
// 75 x 25 button at (8, 4).
constexpr int kClientWidth = 484;
constexpr int kClientHeight = 375;
constexpr int kEditorTop = 33;
constexpr RECT kButton{8, 4, 8 + 75, 4 + 25};

enum class TFormat { Rtf, Utf8, Ansi };

// Reads the file a chunk at a time and hands it over as it is.
struct TRawReader {
  HANDLE File;
  bool Failed = false;

  static DWORD CALLBACK Callback(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done) {
    auto& reader = *reinterpret_cast<TRawReader*>(cookie);
    // Fill the whole buffer: the engine tells RTF from other text by the first chunk alone.
    DWORD total = 0;
    while (total < static_cast<DWORD>(size)) {
      DWORD n = 0;
      if (!ReadFile(reader.File, buffer + total, static_cast<DWORD>(size) - total, &n, nullptr)) {
        reader.Failed = true;
        *done = 0;
        return ERROR_READ_FAULT;
      }
      if (n == 0) break;
      total += n;
    }
    *done = static_cast<LONG>(total);
    return 0;
  }
};

// Reads the file a chunk at a time, decodes each chunk with MultiByteToWideChar (carrying an
// incomplete character over to the next one) and hands over UTF-16 text. CR LF is kept within
// one hand-over: Wine's engine makes a CR at the end of one chunk and an LF at the start of the
// next two paragraph breaks.
struct TDecodingReader {
  HANDLE File;
  UINT CodePage;
  std::vector<char> Bytes = std::vector<char>(kChunkSize);
  size_t Carried = 0;  // bytes of an incomplete character at the start of bytes
  std::wstring Text;
  size_t Offset = 0;
  bool AtStart = true;
  bool Ended = false;
  bool Failed = false;

  // How many of the n bytes form complete characters.
  [[nodiscard]] size_t CompleteLength(size_t n) const {
    if (CodePage == CP_UTF8) {
      size_t i = n;
      // Back up over continuation bytes to the last lead byte; keep it if its sequence is whole.
      size_t back = 0;
      while (i > 0 && back < 4 && (static_cast<unsigned char>(Bytes[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++back;
      }
      if (i == 0) return n;
      const auto lead = static_cast<unsigned char>(Bytes[i - 1]);
      const size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      return back + 1 >= need ? n : i - 1;
    }
    size_t i = 0;
    while (i < n) {
      const size_t step = IsDBCSLeadByteEx(CodePage, static_cast<BYTE>(Bytes[i])) ? 2 : 1;
      if (i + step > n) break;
      i += step;
    }
    return i;
  }

  bool Decode() {
    Text.erase(0, Offset);
    Offset = 0;
    DWORD n = 0;
    if (!ReadFile(File, Bytes.data() + Carried, static_cast<DWORD>(Bytes.size() - Carried), &n,
                  nullptr)) {
      return false;
    }
    size_t have = Carried + n;
    const size_t complete = n == 0 ? have : CompleteLength(have);
    if (n == 0) Ended = true;
    size_t from = 0;
    if (AtStart && have >= 3 && CodePage == CP_UTF8 && Bytes[0] == '\xEF' && Bytes[1] == '\xBB' &&
        Bytes[2] == '\xBF') {
      from = 3;
    }
    if (have > 0) AtStart = false;
    if (complete > from) {
      const int count = MultiByteToWideChar(CodePage, 0, Bytes.data() + from,
                                            static_cast<int>(complete - from), nullptr, 0);
      const size_t old = Text.size();
      Text.resize(old + static_cast<size_t>(count));
      MultiByteToWideChar(CodePage, 0, Bytes.data() + from, static_cast<int>(complete - from),
                          Text.data() + old, count);
    }
    Carried = have - complete;
    std::copy(Bytes.begin() + static_cast<std::ptrdiff_t>(complete),
              Bytes.begin() + static_cast<std::ptrdiff_t>(have), Bytes.begin());
    return true;
  }

  static DWORD CALLBACK Callback(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done) {
    auto& reader = *reinterpret_cast<TDecodingReader*>(cookie);
    *done = 0;
    while (!reader.Ended && reader.Text.size() - reader.Offset < 2) {
      if (!reader.Decode()) {
        reader.Failed = true;
        return ERROR_READ_FAULT;
      }
    }
    const size_t available = reader.Text.size() - reader.Offset;
    size_t count = std::min(available, static_cast<size_t>(size) / sizeof(wchar_t));
    if (count >= 2 && (count < available || !reader.Ended) &&
        reader.Text[reader.Offset + count - 1] == L'\r') {
      --count;
    }
    std::copy_n(reader.Text.data() + reader.Offset, count, reinterpret_cast<wchar_t*>(buffer));
    reader.Offset += count;
    *done = static_cast<LONG>(count * sizeof(wchar_t));
    return 0;
  }
};

[[nodiscard]] bool StreamIn(HWND editor, UINT format, EDITSTREAMCALLBACK callback, void* reader) {
  EDITSTREAM stream{
      .dwCookie = reinterpret_cast<DWORD_PTR>(reader), .dwError = 0, .pfnCallback = callback};
  SendMessageW(editor, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
  return stream.dwError == 0;
}

void ReportOpenFailure(HWND owner, DWORD error) {
  wchar_t path[MAX_PATH * 2] = L"";
  GetFullPathNameW(kDocument, static_cast<DWORD>(std::size(path)), path, nullptr);
  wchar_t* reason = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  std::wstring text = std::wstring(L"Cannot open ") + path + L": " + (reason ? reason : L"");
  if (reason) LocalFree(reason);
  MessageBoxW(owner, text.c_str(), L"BareRichEditView", MB_OK | MB_ICONERROR);
}

void Load(HWND owner, HWND editor, TFormat format) {
  HANDLE file = CreateFileW(kDocument, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ReportOpenFailure(owner, GetLastError());
    return;
  }
  bool loaded = false;
  if (format == TFormat::Rtf) {
    TRawReader reader{.File = file};
    loaded = StreamIn(editor, SF_RTF, &TRawReader::Callback, &reader);
  } else {
    TDecodingReader reader{.File = file,
                           .CodePage = format == TFormat::Utf8 ? UINT{CP_UTF8} : UINT{CP_ACP}};
    loaded = StreamIn(editor, SF_TEXT | SF_UNICODE, &TDecodingReader::Callback, &reader);
  }
  CloseHandle(file);
  if (!loaded) MessageBoxW(owner, L"The document did not load.", L"BareRichEditView", MB_OK);
}

// The panel and the editor follow the window's size, as RtfView's alignment has them.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const int width = LOWORD(lParam);
    const int height = HIWORD(lParam);
    if (HWND panel = GetDlgItem(window, 1)) MoveWindow(panel, 0, 0, width, kEditorTop, TRUE);
    if (HWND editor = GetDlgItem(window, 2))
      MoveWindow(editor, 0, kEditorTop, width, std::max(height - kEditorTop, 0), TRUE);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure,
                         int background) {
  WNDCLASSEXW windowClass{.cbSize = sizeof windowClass,
                          .lpfnWndProc = procedure,
                          .hInstance = instance,
                          .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                          .hbrBackground = reinterpret_cast<HBRUSH>(background + 1),
                          .lpszClassName = name};
  RegisterClassExW(&windowClass);
}

[[nodiscard]] HICON LoadIconAt(HINSTANCE instance, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_SHARED));
}

[[nodiscard]] TFormat FormatOf(const wchar_t* argument) {
  if (wcscmp(argument, L"utf8") == 0) return TFormat::Utf8;
  if (wcscmp(argument, L"ansi") == 0) return TFormat::Ansi;
  return TFormat::Rtf;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand) {
  const TFormat format = FormatOf(commandLine);
  if (FAILED(OleInitialize(nullptr))) return 1;
  const INITCOMMONCONTROLSEX commonControls{sizeof commonControls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&commonControls);

  wchar_t library[MAX_PATH] = L"";
  GetSystemDirectoryW(library, MAX_PATH);
  wcscat_s(library, L"\\RICHED20.DLL");
  if (!LoadLibraryExW(library, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) return 1;

  RegisterWindowClass(instance, kWindowClass, &WindowProc, COLOR_BTNFACE);
  RegisterWindowClass(instance, kPanelClass, &DefWindowProcW, COLOR_BTNFACE);
  RegisterWindowClass(instance, kOwnerClass, &DefWindowProcW, COLOR_BTNFACE);
  const HICON bigIcon = LoadIconAt(instance, SM_CXICON, SM_CYICON);
  const HICON smallIcon = LoadIconAt(instance, SM_CXSMICON, SM_CYSMICON);

  // The owner of a box shown while no window of the program is active, never shown itself.
  HWND owner = CreateWindowExW(0, kOwnerClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               instance, nullptr);
  if (!owner) return 1;

  // RtfView's frame: a title bar, a sizing frame and a system menu.
  constexpr DWORD kFrameStyle = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPCHILDREN;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, WS_EX_APPWINDOW);
  HWND window = CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, L"Form1", kFrameStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));

  LOGFONTW logFont{.lfHeight = -11, .lfCharSet = DEFAULT_CHARSET};
  wcscpy_s(logFont.lfFaceName, L"Tahoma");
  const HFONT font = CreateFontIndirectW(&logFont);
  const auto setFont = [font](HWND control) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  };

  // RtfView's panel and its button.
  HWND panel = CreateWindowExW(
      0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
      kClientWidth, kEditorTop, window, reinterpret_cast<HMENU>(1), instance, nullptr);
  if (!panel) return 1;
  HWND button =
      CreateWindowExW(0, L"BUTTON", L"Button1",
                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON,
                      kButton.left, kButton.top, kButton.right - kButton.left,
                      kButton.bottom - kButton.top, panel, nullptr, instance, nullptr);
  if (!button) return 1;
  setFont(panel);
  setFont(button);

  // RtfView's editor: multi-line, no word wrap, both scroll bars always shown, sunken edge.
  constexpr DWORD kEditorStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                                 ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN |
                                 WS_HSCROLL | WS_VSCROLL | ES_DISABLENOSCROLL;
  HWND editor = CreateWindowExW(WS_EX_CLIENTEDGE, L"RICHEDIT20W", L"", kEditorStyle, 0, kEditorTop,
                                kClientWidth, kClientHeight - kEditorTop, window,
                                reinterpret_cast<HMENU>(2), instance, nullptr);
  if (!editor) return 1;
  setFont(editor);
  SendMessageW(editor, EM_SETTARGETDEVICE, 0, 1);
  // The most text the control holds, the program's kRichEditTextLimit: the floor takes nothing of
  // the program's platform layer, not even a header, so that it does only what any program
  // showing this window must do.
  SendMessageW(editor, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);

  Load(owner, editor, format);

  ShowWindow(window, showCommand);
  UpdateWindow(window);
  SetFocus(button);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DestroyWindow(owner);
  OleUninitialize();
  return 0;
}
