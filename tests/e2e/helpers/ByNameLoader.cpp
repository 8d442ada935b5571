// Loads riched20.dll by its bare name, as an unsafe program would: run beside the fake library
// with the test's DLL overrides, it proves that the fake would be picked up by such a load.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  return LoadLibraryW(L"riched20.dll") ? 0 : 1;
}
