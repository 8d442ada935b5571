// The program's entry point: initialise the application, let the main window carry the
// taskbar button, create the main window, run until it is closed.
#include "Application.h"
#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  vcl::Application->Initialize();
  vcl::Application->SetMainFormOnTaskBar(true);
  vcl::Application->CreateForm(Form1);
  vcl::Application->Run();
  return 0;
}
