// Loads riched20.dll by its bare name, as an unsafe program would: run beside the fake library
// with the test's DLL overrides, it proves that the fake would be picked up by such a load.
// Then it stays until the test ends it (at most a minute), so that the test finds its process
// however soon the load is over.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const bool loaded = LoadLibraryW(L"riched20.dll") != nullptr;
  Sleep(60'000);
  return loaded ? 0 : 1;
}
