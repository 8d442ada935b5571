// The built executable's import table, read as data: every DLL and function it imports, each
// held against a table of the first Windows that exports it. Windows' loader resolves every
// import before the program's first instruction, and one that the system lacks stops the
// program with a system error and no window. Wine exports every function whatever Windows its
// prefix claims to be, so only the table shows which Windows the program runs on.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "PeFile.h"

namespace {

// A release of Windows NT by its version number.
struct WindowsVersion {
  int Major, Minor;

  auto operator<=>(const WindowsVersion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WindowsVersion& version) {
  return out << version.Major << "." << version.Minor;
}

constexpr WindowsVersion kNt31{3, 10}, kNt35{3, 50}, kNt4{4, 0}, kWindows2000{5, 0},
    kWindowsXp{5, 1}, kWindowsVista{6, 0};

struct KnownImport {
  const char* Dll;
  const char* Function;
  WindowsVersion Since;  // the first Windows NT release that exports it
};

// Every function that the program imports, and the functions that a newer runtime once brought
// in. The versions come from the Win32 API's history: today's documentation gives no release
// before XP as a requirement, and the mingw-w64 headers guard none of these by version (the
// program is compiled with _WIN32_WINNT at 0x0500, so they would refuse whatever they know to be
// newer). Where a row's first release was not certain, it gives 5.0, which is not earlier than
// the truth. Adding an import means adding its row, with its version, on purpose.
constexpr KnownImport kKnownImports[] = {
    // The common controls: version 4.70 brought InitCommonControlsEx; Windows 2000 is the first
    // to ship a library that has it (5.81).
    {"comctl32.dll", "InitCommonControlsEx", kWindows2000},

    {"gdi32.dll", "CreateFontIndirectW", kNt31},
    {"gdi32.dll", "CreateSolidBrush", kNt31},
    {"gdi32.dll", "DeleteObject", kNt31},
    {"gdi32.dll", "SelectObject", kNt31},
    {"gdi32.dll", "SetBkMode", kNt31},
    {"gdi32.dll", "SetTextColor", kNt31},

    {"kernel32.dll", "CloseHandle", kNt31},
    {"kernel32.dll", "CreateFileW", kNt31},
    {"kernel32.dll", "CreateSemaphoreW", kNt31},
    {"kernel32.dll", "DeleteCriticalSection", kNt31},
    {"kernel32.dll", "EnterCriticalSection", kNt31},
    {"kernel32.dll", "FindResourceW", kNt31},
    {"kernel32.dll", "FormatMessageW", kNt31},
    {"kernel32.dll", "FreeLibrary", kNt31},
    {"kernel32.dll", "GetACP", kNt31},
    {"kernel32.dll", "GetCurrentThreadId", kNt31},
    {"kernel32.dll", "GetFileSizeEx", kWindows2000},
    {"kernel32.dll", "GetFullPathNameW", kNt31},
    {"kernel32.dll", "GetLastError", kNt31},
    {"kernel32.dll", "GetModuleFileNameW", kNt31},
    {"kernel32.dll", "GetModuleHandleA", kNt31},
    {"kernel32.dll", "GetModuleHandleW", kNt31},
    {"kernel32.dll", "GetProcAddress", kNt31},
    {"kernel32.dll", "GetStartupInfoW", kNt31},
    {"kernel32.dll", "GetSystemDirectoryW", kNt31},
    {"kernel32.dll", "GlobalMemoryStatusEx", kWindows2000},
    {"kernel32.dll", "InitializeCriticalSection", kNt31},
    {"kernel32.dll", "IsDBCSLeadByteEx", kWindows2000},
    {"kernel32.dll", "LeaveCriticalSection", kNt31},
    {"kernel32.dll", "LoadLibraryA", kNt31},
    {"kernel32.dll", "LoadLibraryExW", kNt31},
    {"kernel32.dll", "LoadLibraryW", kNt31},
    {"kernel32.dll", "LoadResource", kNt31},
    {"kernel32.dll", "LocalFree", kNt31},
    {"kernel32.dll", "LockResource", kNt31},
    {"kernel32.dll", "lstrcpynW", kNt31},
    {"kernel32.dll", "MultiByteToWideChar", kNt31},
    {"kernel32.dll", "ReadFile", kNt31},
    {"kernel32.dll", "ReleaseSemaphore", kNt31},
    {"kernel32.dll", "SetFilePointerEx", kWindows2000},
    {"kernel32.dll", "SetLastError", kNt31},
    {"kernel32.dll", "SetUnhandledExceptionFilter", kNt31},
    {"kernel32.dll", "SizeofResource", kNt31},
    {"kernel32.dll", "Sleep", kNt31},
    {"kernel32.dll", "TlsAlloc", kNt31},
    {"kernel32.dll", "TlsFree", kNt31},
    {"kernel32.dll", "TlsGetValue", kNt31},
    {"kernel32.dll", "TlsSetValue", kNt31},
    {"kernel32.dll", "VirtualProtect", kNt31},
    {"kernel32.dll", "VirtualQuery", kNt31},
    {"kernel32.dll", "WaitForSingleObject", kNt31},
    {"kernel32.dll", "WideCharToMultiByte", kNt31},
    // What the posix thread runtime imports when it is linked in statically: the program is
    // built without it, and these rows say why.
    {"kernel32.dll", "AddVectoredExceptionHandler", kWindowsXp},
    {"kernel32.dll", "RemoveVectoredExceptionHandler", kWindowsXp},
    {"kernel32.dll", "GetTickCount64", kWindowsVista},

    // The C library that Windows carries. Windows 2000's copy (the library of Visual C++ 6) has
    // all of these; later copies added more (the "_s" functions among them), which must not
    // appear here without their own version.
    {"msvcrt.dll", "__mb_cur_max", kWindows2000},
    {"msvcrt.dll", "__p__commode", kWindows2000},
    {"msvcrt.dll", "__p__fmode", kWindows2000},
    {"msvcrt.dll", "__p__wcmdln", kWindows2000},
    {"msvcrt.dll", "__set_app_type", kWindows2000},
    {"msvcrt.dll", "__setusermatherr", kWindows2000},
    {"msvcrt.dll", "__wgetmainargs", kWindows2000},
    {"msvcrt.dll", "__winitenv", kWindows2000},
    {"msvcrt.dll", "_amsg_exit", kWindows2000},
    {"msvcrt.dll", "_cexit", kWindows2000},
    {"msvcrt.dll", "_close", kWindows2000},
    {"msvcrt.dll", "_errno", kWindows2000},
    {"msvcrt.dll", "_initterm", kWindows2000},
    {"msvcrt.dll", "_iob", kWindows2000},
    {"msvcrt.dll", "_onexit", kWindows2000},
    {"msvcrt.dll", "_read", kWindows2000},
    {"msvcrt.dll", "abort", kWindows2000},
    {"msvcrt.dll", "atoi", kWindows2000},
    {"msvcrt.dll", "calloc", kWindows2000},
    {"msvcrt.dll", "exit", kWindows2000},
    {"msvcrt.dll", "fprintf", kWindows2000},
    {"msvcrt.dll", "fputc", kWindows2000},
    {"msvcrt.dll", "fputs", kWindows2000},
    {"msvcrt.dll", "fputwc", kWindows2000},
    {"msvcrt.dll", "free", kWindows2000},
    {"msvcrt.dll", "fwprintf", kWindows2000},
    {"msvcrt.dll", "fwrite", kWindows2000},
    {"msvcrt.dll", "localeconv", kWindows2000},
    {"msvcrt.dll", "malloc", kWindows2000},
    {"msvcrt.dll", "memchr", kWindows2000},
    {"msvcrt.dll", "memcmp", kWindows2000},
    {"msvcrt.dll", "memcpy", kWindows2000},
    {"msvcrt.dll", "memmove", kWindows2000},
    {"msvcrt.dll", "memset", kWindows2000},
    {"msvcrt.dll", "realloc", kWindows2000},
    {"msvcrt.dll", "setlocale", kWindows2000},
    {"msvcrt.dll", "signal", kWindows2000},
    {"msvcrt.dll", "strchr", kWindows2000},
    {"msvcrt.dll", "strcmp", kWindows2000},
    {"msvcrt.dll", "strerror", kWindows2000},
    {"msvcrt.dll", "strlen", kWindows2000},
    {"msvcrt.dll", "strncmp", kWindows2000},
    {"msvcrt.dll", "towlower", kWindows2000},
    {"msvcrt.dll", "vfprintf", kWindows2000},
    {"msvcrt.dll", "wcslen", kWindows2000},

    // OLE 2 came with Windows NT 3.5.
    {"ole32.dll", "OleInitialize", kNt35},
    {"ole32.dll", "OleUninitialize", kNt35},

    {"user32.dll", "AdjustWindowRectEx", kNt31},
    {"user32.dll", "BeginPaint", kNt31},
    {"user32.dll", "CallWindowProcW", kNt31},
    {"user32.dll", "CharLowerBuffW", kWindows2000},
    {"user32.dll", "ClientToScreen", kNt31},
    {"user32.dll", "CreateWindowExW", kNt31},
    {"user32.dll", "DefWindowProcW", kNt31},
    {"user32.dll", "DestroyWindow", kNt31},
    {"user32.dll", "DispatchMessageW", kNt31},
    {"user32.dll", "DrawEdge", kNt4},
    {"user32.dll", "DrawTextW", kNt31},
    {"user32.dll", "EnableWindow", kNt31},
    {"user32.dll", "EndPaint", kNt31},
    {"user32.dll", "EnumThreadWindows", kNt31},
    {"user32.dll", "FillRect", kNt31},
    {"user32.dll", "GetActiveWindow", kNt31},
    {"user32.dll", "GetClassInfoExW", kNt4},
    {"user32.dll", "GetClientRect", kNt31},
    {"user32.dll", "GetFocus", kNt31},
    {"user32.dll", "GetKeyState", kNt31},
    {"user32.dll", "GetParent", kNt31},
    {"user32.dll", "GetPropW", kNt31},
    {"user32.dll", "GetSysColor", kNt31},
    {"user32.dll", "GetSystemMetrics", kNt31},
    {"user32.dll", "GetWindowLongW", kNt31},
    {"user32.dll", "GetWindowRect", kNt31},
    {"user32.dll", "GetWindowTextLengthW", kNt31},
    {"user32.dll", "InvalidateRect", kNt31},
    {"user32.dll", "IsWindowEnabled", kNt31},
    {"user32.dll", "IsWindowVisible", kNt31},
    {"user32.dll", "LoadCursorW", kNt31},
    {"user32.dll", "LoadIconW", kNt31},
    {"user32.dll", "LoadImageW", kNt4},
    {"user32.dll", "MapWindowPoints", kNt31},
    {"user32.dll", "MessageBoxW", kNt31},
    {"user32.dll", "PeekMessageW", kNt31},
    {"user32.dll", "PostQuitMessage", kNt31},
    {"user32.dll", "RegisterClassExW", kNt4},
    {"user32.dll", "RemovePropW", kNt31},
    {"user32.dll", "SendMessageW", kNt31},
    {"user32.dll", "SetFocus", kNt31},
    {"user32.dll", "SetPropW", kNt31},
    {"user32.dll", "SetWindowLongW", kNt31},
    {"user32.dll", "SetWindowPos", kNt31},
    {"user32.dll", "SetWindowTextW", kNt31},
    {"user32.dll", "ShowWindow", kNt31},
    {"user32.dll", "TranslateMessage", kNt31},
    {"user32.dll", "WaitMessage", kNt31},
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// What is wrong with each import, given the table and the oldest Windows the program claims:
// one line per import that the table lacks or that is newer. DLL names compare without regard
// to case, as the loader compares them.
template <size_t N>
std::vector<std::string> ImportProblems(const std::vector<Import>& imports,
                                        const KnownImport (&table)[N], WindowsVersion oldest) {
  std::vector<std::string> problems;
  for (const Import& import : imports) {
    const auto row = std::find_if(std::begin(table), std::end(table), [&](const KnownImport& k) {
      return Lower(k.Dll) == Lower(import.Dll) && k.Function == import.Function;
    });
    std::ostringstream problem;
    if (row == std::end(table)) {
      problem << import.Dll << " " << import.Function
              << ": not in the table; add its row with the first Windows that exports it";
    } else if (row->Since > oldest) {
      problem << import.Dll << " " << import.Function << ": first in Windows " << row->Since
              << ", newer than the " << oldest << " that the program runs on";
    } else {
      continue;
    }
    problems.push_back(problem.str());
  }
  return problems;
}

// The oldest Windows that the program claims: the operating-system version in its header.
WindowsVersion ClaimedVersion() {
  const auto& header = BuiltProgram().OptionalHeader();
  return {header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion};
}

// The check itself, on imports made up for it.
TEST(ExecutableImports, ACheckNamesEveryImportThatIsUnknownOrNewer) {
  const KnownImport table[] = {{"KERNEL32.dll", "CloseHandle", kNt31},
                               {"kernel32.dll", "GetTickCount64", kWindowsVista}};
  const struct {
    const char* Name;
    Import Import;
    const char* Problem;  // "" for none
  } cases[] = {
      {"old enough, DLL spelled otherwise", {"kernel32.DLL", "CloseHandle"}, ""},
      {"newer",
       {"KERNEL32.dll", "GetTickCount64"},
       "KERNEL32.dll GetTickCount64: first in Windows 6.0, newer than the 5.0 that the program "
       "runs on"},
      {"not in the table",
       {"KERNEL32.dll", "Beep"},
       "KERNEL32.dll Beep: not in the table; add its row with the first Windows that exports it"},
      {"same function, another DLL",
       {"user32.dll", "CloseHandle"},
       "user32.dll CloseHandle: not in the table; add its row with the first Windows that exports "
       "it"},
  };
  for (const auto& c : cases) {
    const auto problems = ImportProblems({c.Import}, table, kWindows2000);
    const std::string got = problems.empty() ? "" : problems.front();
    EXPECT_EQ(got, c.Problem) << c.Name;
    EXPECT_LE(problems.size(), 1u) << c.Name;
  }
}

TEST(ExecutableImports, EveryImportIsKnownAndNoNewerThanTheWindowsTheProgramClaims) {
  EXPECT_EQ(ClaimedVersion(), kWindows2000) << "the header's operating-system version";
  const auto imports = BuiltProgram().Imports();
  ASSERT_GT(imports.size(), 0u) << "the import table was not read";
  for (const std::string& problem : ImportProblems(imports, kKnownImports, ClaimedVersion()))
    ADD_FAILURE() << problem;
}

// Only DLLs that every Windows has and loads from its own system directory: a compiler runtime
// DLL would be missing on a clean machine, or found wherever the search path leads.
TEST(ExecutableImports, ImportsOnlyWindowsOwnDlls) {
  const std::vector<std::string> known = {
      "kernel32.dll", "user32.dll",   "gdi32.dll",   "msvcrt.dll",   "ole32.dll",
      "oleaut32.dll", "advapi32.dll", "shell32.dll", "comdlg32.dll", "comctl32.dll"};
  const auto imported = BuiltProgram().ImportedDlls();
  for (const std::string& dll : imported) {
    EXPECT_NE(std::find(known.begin(), known.end(), Lower(dll)), known.end())
        << "imports " << dll << ", which is not one of Windows' own DLLs";
  }
  EXPECT_NE(std::find_if(imported.begin(), imported.end(),
                         [](const std::string& dll) { return Lower(dll) == "kernel32.dll"; }),
            imported.end())
      << "the import table was not read";
}

// The common controls are an import of the program, so Windows loads them, under the
// activation context that the manifest gives the process (version 6), before the program's
// first instruction and so before its first window. On XP nothing else would load them.
TEST(ExecutableImports, CommonControlsAreLoadedWithTheProgram) {
  const auto imports = BuiltProgram().Imports();
  EXPECT_NE(std::find_if(imports.begin(), imports.end(),
                         [](const Import& import) {
                           return Lower(import.Dll) == "comctl32.dll" &&
                                  import.Function == "InitCommonControlsEx";
                         }),
            imports.end())
      << "comctl32.dll InitCommonControlsEx is not imported";
}

}  // namespace
