#include "Application.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include <commctrl.h>
#include <ole2.h>

#include "ApplicationTitle.h"
#include "ApplicationWindow.h"
#include "Consts.h"
#include "ErrorText.h"
#include "ExceptionReport.h"
#include "Exceptions.h"
#include "Forms.h"
#include "Module.h"
#include "StandardClasses.h"
#include "Unicode.h"

namespace vcl {

const TClassInfo TApplication::ClassInfo{.Name = L"TApplication", .Parent = &TComponent::ClassInfo};

TApplication* Application = nullptr;

namespace {

std::wstring ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// The icon "MAINICON" at the size the system asks for, the image of the group that fits best;
// the system's own application icon if the executable has none.
HICON LoadApplicationIcon(int widthMetric, int heightMetric) {
  if (auto icon = static_cast<HICON>(LoadImageW(HInstance(), L"MAINICON", IMAGE_ICON,
                                                GetSystemMetrics(widthMetric),
                                                GetSystemMetrics(heightMetric), LR_SHARED)))
    return icon;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

// The file name of the module that holds address: the allocation base of the memory it lies in
// is the module's handle (this works on every Windows, unlike a look-up by address).
std::wstring ModuleNameOf(const void* address) {
  MEMORY_BASIC_INFORMATION info{};
  if (!address || !VirtualQuery(address, &info, sizeof info)) return {};
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(static_cast<HMODULE>(info.AllocationBase), path, MAX_PATH);
  return std::wstring(FileNameOf({path, n}));
}

// The message of a C++ exception, which is narrow text in the system's code page.
std::wstring MessageOf(const std::exception& e) {
  return FromCodePage(e.what(), CP_ACP);
}

// The text of the top-level box for the exception being handled.
std::wstring UncaughtExceptionText() {
  try {
    throw;
  } catch (const Exception& e) {
    return TopLevelErrorText(e.ClassName(), ModuleNameOf(e.Address()),
                             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(e.Address())),
                             e.Message());
  } catch (const std::bad_alloc&) {
    return TopLevelErrorText(L"EOutOfMemory", ModuleNameOf(nullptr), 0, consts::SOutOfMemory);
  } catch (const std::exception& e) {
    return TopLevelErrorText(L"Exception", ModuleNameOf(nullptr), 0, MessageOf(e));
  } catch (...) {
    return TopLevelErrorText(L"Exception", ModuleNameOf(nullptr), 0, consts::SUnknownException);
  }
}

// The top-level handler: an exception that left the program's entry point (or the making of the
// application object before it) ends the process after a task-modal box, with exit code 1.
// Static destructors still run (std::exit). Should the box's text need more memory than there
// is, a box of fixed text says so instead.
[[noreturn]] void ReportUncaughtException() {
  if (!std::current_exception()) std::abort();
  try {
    const std::wstring text = UncaughtExceptionText();
    const std::wstring caption(consts::SApplicationError);
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    MessageBoxW(nullptr, consts::SOutOfMemoryShown, nullptr, MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
  std::exit(1);
}

// Disables the thread's visible, enabled top-level windows (all but the box's owner, which the
// box disables itself) while an error box is open, and enables them again afterwards. Raises
// std::bad_alloc, with every window as it was, when it cannot keep the list.
class TDisabledTaskWindows {
 public:
  explicit TDisabledTaskWindows(HWND owner) : owner_(owner) {
    EnumThreadWindows(GetCurrentThreadId(), &Disable, reinterpret_cast<LPARAM>(this));
    if (outOfMemory_) {
      EnableAgain();
      throw std::bad_alloc();
    }
  }
  ~TDisabledTaskWindows() { EnableAgain(); }
  TDisabledTaskWindows(const TDisabledTaskWindows&) = delete;
  TDisabledTaskWindows& operator=(const TDisabledTaskWindows&) = delete;

 private:
  // Nothing but its answer may leave a callback of the system's: a window that cannot be written
  // down is not disabled, and the enumeration stops there.
  static BOOL CALLBACK Disable(HWND hwnd, LPARAM self) {
    auto* me = reinterpret_cast<TDisabledTaskWindows*>(self);
    if (hwnd == me->owner_ || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return TRUE;
    try {
      me->disabled_.push_back(hwnd);
    } catch (...) {
      me->outOfMemory_ = true;
      return FALSE;
    }
    EnableWindow(hwnd, FALSE);
    return TRUE;
  }

  void EnableAgain() {
    for (HWND hwnd : disabled_) EnableWindow(hwnd, TRUE);
    disabled_.clear();
  }

  HWND owner_;
  std::vector<HWND> disabled_;
  bool outOfMemory_ = false;
};

// The manifest binds the process to common controls 6, which registers its own versions of the
// standard classes (the button among them) once it is loaded and initialised. On XP nothing else
// loads it, and without it creating those windows under that manifest can fail; so this runs
// before the first window is made (and, comctl32 being an import, the loader maps version 6
// before the program's first instruction). Version 5 (Windows 2000, which reads no manifest)
// knows no such flag; its answer does not matter, as the standard classes are user32's there.
void InitializeCommonControls() {
  const INITCOMMONCONTROLSEX classes{.dwSize = sizeof(INITCOMMONCONTROLSEX),
                                     .dwICC = ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);
}

void ReportThroughTheApplication(TObject* sender) noexcept {
  if (Application) Application->HandleException(sender);
}

}  // namespace

int ShowCommandOf(const STARTUPINFOW& info) {
  return (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

int StartupShowCommand() {
  STARTUPINFOW info{};
  info.cb = sizeof info;
  GetStartupInfoW(&info);
  return ShowCommandOf(info);
}

TApplication::TApplication() : TComponent(nullptr) {
  std::set_terminate(&ReportUncaughtException);
  InitializeCommonControls();
  oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
  title_ = ApplicationTitleFromPath(ExecutablePath());
  icon_ = LoadApplicationIcon(SM_CXICON, SM_CYICON);
  smallIcon_ = LoadApplicationIcon(SM_CXSMICON, SM_CYSMICON);
  RegisterStandardClasses();
  SetFormHost(this);
  SetExceptionReporter(&ReportThroughTheApplication);
  CreateHandle();
}

TApplication::~TApplication() {
  DestroyComponents();
  window_.reset();
  SetExceptionReporter(nullptr);
  SetFormHost(nullptr);
  if (oleInitialized_) OleUninitialize();
}

// The hidden window. Without it the program has no owner for its boxes and no window of its own
// for the system to end the session with, so a failure to make it ends the start-up.
void TApplication::CreateHandle() {
  window_ = std::make_unique<TApplicationWindow>(title_, icon_, smallIcon_);
  window_->HandleNeeded();
}

HWND TApplication::Handle() const {
  return window_->Handle();
}

void TApplication::FormCreated(TCustomForm* form) {
  if (mainForm_) return;
  form->HandleNeeded();
  mainForm_ = form;
}

void TApplication::ApplyStartupShowCommand() {
  mainForm_->SetWindowState(WindowStateAtStartup(StartupShowCommand(), mainForm_->WindowState()));
}

void TApplication::Run() {
  if (mainForm_ && showMainForm_) {
    ApplyStartupShowCommand();
    mainForm_->Show();
  }
  while (!terminated_) {
    try {
      // With nothing waiting there is no idle work of our own: block until a message comes.
      if (!ProcessMessage()) WaitMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::Terminate() {
  PostQuitMessage(0);
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
  } else if (!IsPreProcessMessage(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

bool TApplication::IsPreProcessMessage(MSG& msg) {
  return IsDialogKey(msg);
}

// Tab and Shift+Tab move the focus along the form's tab order, unless the focused control
// takes the Tab key itself.
bool TApplication::IsDialogKey(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_TAB) return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  TWinControl* control = nullptr;
  for (HWND hwnd = msg.hwnd; hwnd && !control; hwnd = GetParent(hwnd))
    control = TWinControl::FromHandle(hwnd);
  if (!control || control->WantsTabKey()) return false;
  TCustomForm* form = GetParentForm(control);
  if (!form) return false;
  TWinControl* current = form->ActiveControl() ? form->ActiveControl() : control;
  form->SelectNext(current, GetKeyState(VK_SHIFT) >= 0, true);
  return true;
}

void TApplication::HandleException(TObject*) noexcept {
  if (!std::current_exception()) return;
  // The report needs memory, for its text and for the list of the windows it disables. Should
  // that fail, a task-modal box, which needs neither, shows what is at hand without allocating:
  // the exception's own message as it stands (the exception lives on in the caller's handler),
  // or else that memory ran out.
  const wchar_t* fallback = consts::SOutOfMemoryShown;
  try {
    try {
      throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      fallback = e.Message().c_str();
      ShowException(e.Message());
    } catch (const std::bad_alloc&) {
      ShowException(consts::SOutOfMemory);
    } catch (const std::exception& e) {
      ShowException(MessageOf(e));
    } catch (...) {
      ShowException(consts::SUnknownException);
    }
  } catch (...) {
    MessageBoxW(nullptr, fallback, title_.c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
  }
}

void TApplication::ShowException(std::wstring_view message) {
  HWND owner = GetActiveWindow();
  if (!owner) owner = Handle();
  const std::wstring text = WithFinalPeriod(message);
  TDisabledTaskWindows disabled(owner);
  MessageBoxW(owner, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}

// Ending the process here would run the static destructors, which free the forms, while the
// window procedure of the form that got the message is still on the stack. The quit message
// ends the loop once that procedure has returned, and the shutdown runs as after a close.
void TApplication::EndSession() {
  Terminate();
}

namespace {

// The application object exists before the entry point runs and is destroyed, with the forms
// it owns, when the process ends normally.
struct TApplicationInstance {
  std::unique_ptr<TApplication> App = std::make_unique<TApplication>();
  TApplicationInstance() { Application = App.get(); }
  ~TApplicationInstance() {
    App.reset();
    Application = nullptr;
  }
} applicationInstance;

}  // namespace

}  // namespace vcl
