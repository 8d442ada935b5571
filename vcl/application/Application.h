// The application object: start-up, the message loop, the main form, the title and icon, and
// the reporting of exceptions. It exists, with a hidden window of its own, before the program's
// entry point runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <windows.h>

#include "Component.h"
#include "FormHost.h"

namespace vcl {

class TApplicationWindow;

// The application is the host of its forms (FormHost.h) and the reporter of every exception that
// a window procedure or an event handler catches (ExceptionReport.h): it installs itself as both
// when it is made.
class TApplication : public TComponent, public TFormHost {
  VCL_CLASS(TApplication)
 public:
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  [[nodiscard]] bool MainFormOnTaskBar() const override { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool value) { mainFormOnTaskBar_ = value; }
  [[nodiscard]] bool ShowMainForm() const { return showMainForm_; }
  [[nodiscard]] TCustomForm* MainForm() const override { return mainForm_; }
  [[nodiscard]] const std::wstring& Title() const { return title_; }
  [[nodiscard]] HICON Icon() const override { return icon_; }
  [[nodiscard]] HICON SmallIcon() const override { return smallIcon_; }
  [[nodiscard]] bool Terminated() const { return terminated_; }
  // The hidden application window.
  [[nodiscard]] HWND Handle() const override;

  // Creates a form of class T owned by the application. reference holds the new form from the
  // moment it exists (so OnCreate can use it) and is set back to null if construction fails.
  // The first form created becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    try {
      reference->Construct();
    } catch (...) {
      DestroyComponent(std::exchange(reference, nullptr));
      throw;
    }
    FormCreated(reference);
  }

  // Shows the main form and runs the message loop until the application terminates.
  void Run();
  // Asks the loop to end: posts the quit message.
  void Terminate() override;
  // One pass of the loop: handles one waiting message; false when none was waiting.
  bool ProcessMessage();
  // Reports the exception being handled: call from inside a catch block. EAbort is silent;
  // any other shows an error box with the message (and a final "."), the title as caption, the
  // error icon and an OK button, owned by the thread's active window or else by the hidden
  // window, while the thread's other visible windows are disabled. Nothing leaves it.
  void HandleException(TObject* sender) noexcept;
  // Windows is ending the session: the loop ends once the current message has been handled, and
  // the program shuts down as after a close, with exit code 0.
  void EndSession() override;

 private:
  void FormCreated(TCustomForm* form);
  void ApplyStartupShowCommand();
  bool IsPreProcessMessage(MSG& msg);
  bool IsDialogKey(const MSG& msg);
  void CreateHandle();
  void ShowException(std::wstring_view message);

  bool mainFormOnTaskBar_ = false;
  bool showMainForm_ = true;
  bool terminated_ = false;
  TCustomForm* mainForm_ = nullptr;
  std::wstring title_;
  HICON icon_ = nullptr;
  HICON smallIcon_ = nullptr;
  std::unique_ptr<TApplicationWindow> window_;
  bool oleInitialized_ = false;
};

// The one application object.
extern TApplication* Application;

// The show command that start-up information gives: its show-window value when its flags say it
// carries one, else SW_SHOWDEFAULT (10).
[[nodiscard]] int ShowCommandOf(const STARTUPINFOW& info);
// The show command that the process was started with.
[[nodiscard]] int StartupShowCommand();

}  // namespace vcl
