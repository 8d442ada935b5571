// What a form asks of the application that shows it. The application object (application/) is
// the host: it installs itself when it is made, before any form exists, so that forms depend on
// this and not on the application, whose loop and start-up depend on forms.
#pragma once

#include <windows.h>

namespace vcl {

class TCustomForm;

class TFormHost {
 public:
  // The application's main form: the first form it made, once made; null before.
  [[nodiscard]] virtual TCustomForm* MainForm() const = 0;
  // Whether the main form carries the program's taskbar button itself.
  [[nodiscard]] virtual bool MainFormOnTaskBar() const = 0;
  // The hidden window that owns every form but a main form on the taskbar.
  [[nodiscard]] virtual HWND Handle() const = 0;
  // The program's icon at the system's big and small sizes, which every form shows.
  [[nodiscard]] virtual HICON Icon() const = 0;
  [[nodiscard]] virtual HICON SmallIcon() const = 0;
  // Ends the message loop (the main form was closed).
  virtual void Terminate() = 0;
  // Windows is ending the session.
  virtual void EndSession() = 0;

 protected:
  ~TFormHost() = default;
};

// The installed host; null until the application is made.
[[nodiscard]] TFormHost* FormHost();
void SetFormHost(TFormHost* host);

}  // namespace vcl
