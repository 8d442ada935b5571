// System DLLs come from the system directory, never from beside the executable.
#include "SystemLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "RichEditEngine.h"
#include "Unicode.h"

namespace {

std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

std::wstring DirectoryOf(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L'\\'));
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) ==
         CSTR_EQUAL;
}

std::wstring SystemDirectory() {
  wchar_t directory[MAX_PATH];
  return std::wstring(directory, GetSystemDirectoryW(directory, MAX_PATH));
}

// Where the system's own 32-bit libraries really lie: on 64-bit Windows a 32-bit process's loads
// from the system directory are redirected there, and the module names that folder; empty on a
// system without it. Both calls looked up, so that the tests still start where they are missing.
std::wstring Wow64SystemDirectory() {
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  using IsWow64Function = BOOL(WINAPI*)(HANDLE, BOOL*);
  using DirectoryFunction = UINT(WINAPI*)(wchar_t*, UINT);
  const auto isWow64 = reinterpret_cast<IsWow64Function>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "IsWow64Process")));
  const auto directoryOf = reinterpret_cast<DirectoryFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "GetSystemWow64DirectoryW")));
  BOOL wow64 = FALSE;
  if (!isWow64 || !directoryOf || !isWow64(GetCurrentProcess(), &wow64) || !wow64) return {};
  wchar_t directory[MAX_PATH];
  return std::wstring(directory, directoryOf(directory, MAX_PATH));
}

TEST(SystemLibrary, RichEditComesFromTheSystemDirectory) {
  const HMODULE module = vcl::LoadRichEditLibrary();
  ASSERT_NE(module, nullptr);
  const std::wstring path = ModulePath(module);
  const std::wstring wow64 = Wow64SystemDirectory();
  EXPECT_TRUE(SamePath(DirectoryOf(path), SystemDirectory()) ||
              (!wow64.empty() && SamePath(DirectoryOf(path), wow64)))
      << "got " << vcl::ToUtf8(path) << ", expected a file in " << vcl::ToUtf8(SystemDirectory())
      << (wow64.empty() ? "" : " or " + vcl::ToUtf8(wow64));
  EXPECT_TRUE(SamePath(path.substr(path.find_last_of(L'\\') + 1), L"riched20.dll"))
      << vcl::ToUtf8(path);
  EXPECT_EQ(vcl::LoadRichEditLibrary(), module) << "a second call loads it again";
  WNDCLASSEXW windowClass{.cbSize = sizeof windowClass};
  EXPECT_TRUE(GetClassInfoExW(nullptr, L"RICHEDIT20W", &windowClass))
      << "the library registers the window class";
}

// A file planted beside the executable under a DLL's name: a bare-name load finds it (and fails
// on its content), the system-directory load never looks there.
TEST(SystemLibrary, IgnoresAFilePlantedBesideTheExecutable) {
  const wchar_t* const kName = L"RtfViewPlantedProbe.dll";
  const std::wstring planted = DirectoryOf(ModulePath(nullptr)) + L"\\" + kName;
  const HANDLE file = CreateFileW(planted.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "not a program", 13, &written, nullptr);
  CloseHandle(file);

  struct LoadCase {
    const char* Name;
    HMODULE (*Load)(const wchar_t*);
    DWORD Error;
  };
  const LoadCase cases[] = {
      {"bare name", [](const wchar_t* name) { return LoadLibraryW(name); }, ERROR_BAD_EXE_FORMAT},
      {"system directory", vcl::LoadSystemLibrary, ERROR_MOD_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    const HMODULE module = c.Load(kName);
    const DWORD error = GetLastError();
    EXPECT_EQ(module, nullptr) << c.Name;
    EXPECT_EQ(error, c.Error) << c.Name << ": got error " << error << ", expected " << c.Error;
  }
  DeleteFileW(planted.c_str());
}

}  // namespace
