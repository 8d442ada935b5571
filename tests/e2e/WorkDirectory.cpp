#include "WorkDirectory.h"

#include <atomic>

#include <gtest/gtest.h>

#include "FileTree.h"
#include "Paths.h"
#include "TestPlatform.h"
#include "UnixShell.h"
#include "Wait.h"

namespace e2e {
namespace {

std::wstring UniqueName(std::wstring_view label) {
  static std::atomic<int> counter{0};
  std::wstring name(label);
  for (wchar_t& c : name)
    if (!iswalnum(c)) c = L'_';
  return name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

}  // namespace

WorkDirectory::WorkDirectory(std::wstring_view label) {
  CreateDirectoryW(WorkRootPath().c_str(), nullptr);
  const std::wstring name = UniqueName(label);
  path_ = WorkRootPath() + L"\\" + name;
  tests::RemoveTree(path_);  // left over from an earlier run that was killed
  if (!CreateDirectoryW(path_.c_str(), nullptr))
    ADD_FAILURE() << "cannot create the working directory, error " << GetLastError();
}

WorkDirectory::~WorkDirectory() {
  if (!unixLinks_.empty()) {
    std::string command = "rm -f";
    for (const auto& link : unixLinks_) command += " '" + link + "'";
    RunUnixCommand(command);
  }
  // A program that crashed may still be held by the debugger, with this as its directory.
  tests::RemoveTree(path_);
  (void)WaitUntil([&] {
    tests::RemoveTree(path_);
    return GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
  });
}

std::wstring WorkDirectory::PathOf(std::wstring_view name) const {
  return path_ + L"\\" + std::wstring(name);
}

void WorkDirectory::WriteFile(std::wstring_view name, const ByteString& content) const {
  HANDLE file = CreateFileW(PathOf(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot create a fixture, error " << GetLastError();
  DWORD written = 0;
  const BOOL ok =
      ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  ASSERT_TRUE(ok && written == content.size()) << "cannot write a fixture";
}

void WorkDirectory::MakeDirectory(std::wstring_view name) const {
  ASSERT_TRUE(CreateDirectoryW(PathOf(name).c_str(), nullptr))
      << "cannot create a directory fixture, error " << GetLastError();
}

void WorkDirectory::CopyFileIn(const std::wstring& source, std::wstring_view name) const {
  ASSERT_TRUE(CopyFileW(source.c_str(), PathOf(name).c_str(), FALSE))
      << "cannot copy " << testing::PrintToString(source) << ", error " << GetLastError();
}

std::string WorkDirectory::MakeDanglingLink(std::wstring_view name, std::wstring_view target) {
  const std::wstring link = PathOf(name);
  if (tests::OnWine()) {
    const std::string unixLink = tests::UnixPathOf(link);
    unixLinks_.push_back(unixLink);
    RunUnixCommand("ln -s '" + Utf8(target) + "' '" + unixLink + "'");
    return {};
  }
  // Vista's call, looked up so that the tests still start on an older system.
  using CreateLinkFunction = BOOLEAN(WINAPI*)(const wchar_t*, const wchar_t*, DWORD);
  const auto createLink = reinterpret_cast<CreateLinkFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateSymbolicLinkW")));
  if (!createLink) return "this Windows has no symbolic links";
  // Without the privilege, Windows 10 1703 and later make one in Developer Mode when asked with
  // this flag, which earlier versions refuse as an invalid parameter.
  constexpr DWORD kAllowUnprivilegedCreate = 0x2;
  const std::wstring to(target);
  if (createLink(link.c_str(), to.c_str(), kAllowUnprivilegedCreate)) return {};
  DWORD error = GetLastError();
  if (error == ERROR_INVALID_PARAMETER) {
    if (createLink(link.c_str(), to.c_str(), 0)) return {};
    error = GetLastError();
  }
  if (error == ERROR_PRIVILEGE_NOT_HELD)
    return "this account may not create symbolic links (an administrator may, or any account "
           "in Developer Mode)";
  ADD_FAILURE() << "cannot create a symbolic link, error " << error;
  return "the link could not be made";
}

ByteString ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot read " << testing::PrintToString(path) << ", error " << GetLastError();
    return {};
  }
  ByteString content;
  char buffer[65536];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return content;
}

}  // namespace e2e
