#include "WorkDirectory.h"

#include <atomic>

#include <gtest/gtest.h>

#include "Paths.h"
#include "Wait.h"

namespace e2e {
namespace {

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c);  // our names are ASCII
  return out;
}

std::wstring UniqueName(std::wstring_view label) {
  static std::atomic<int> counter{0};
  std::wstring name(label);
  for (wchar_t& c : name)
    if (!iswalnum(c)) c = L'_';
  return name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
}

void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(child);
      } else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

}  // namespace

WorkDirectory::WorkDirectory(std::wstring_view label) {
  CreateDirectoryW(WorkRootPath().c_str(), nullptr);
  const std::wstring name = UniqueName(label);
  path_ = WorkRootPath() + L"\\" + name;
  unixPath_ = WorkRootUnixPath() + "/" + Narrow(name);
  RemoveTree(path_);  // left over from an earlier run that was killed
  if (!CreateDirectoryW(path_.c_str(), nullptr))
    ADD_FAILURE() << "cannot create the working directory, error " << GetLastError();
}

WorkDirectory::~WorkDirectory() {
  if (!links_.empty()) {
    std::string command = "rm -f";
    for (const auto& link : links_) command += " '" + link + "'";
    RunUnixCommand(command);
  }
  // A program that crashed may still be held by the debugger, with this as its directory.
  RemoveTree(path_);
  (void)WaitUntil([&] {
    RemoveTree(path_);
    return GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES;
  });
}

std::wstring WorkDirectory::PathOf(std::wstring_view name) const {
  return path_ + L"\\" + std::wstring(name);
}

void WorkDirectory::WriteFile(std::wstring_view name, const Bytes& content) const {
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

void WorkDirectory::MakeDanglingLink(std::string_view name, std::string_view target) {
  const std::string link = unixPath_ + "/" + std::string(name);
  links_.push_back(link);
  RunUnixCommand("ln -s '" + std::string(target) + "' '" + link + "'");
}

Bytes ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot read " << testing::PrintToString(path) << ", error " << GetLastError();
    return {};
  }
  Bytes content;
  char buffer[65536];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    content.append(buffer, read);
  CloseHandle(file);
  return content;
}

void RunUnixCommand(const std::string& command, std::chrono::milliseconds timeout) {
  // The command ends by creating a marker file, whose appearance says it has run.
  static std::atomic<int> counter{0};
  const std::string marker = WorkRootUnixPath() + "/unix-command-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(counter++) + ".done";
  const std::string script = command + "; : > '" + marker + "'";
  std::wstring line = L"Z:\\bin\\sh -c \"";
  for (char c : script) line += static_cast<wchar_t>(static_cast<unsigned char>(c));
  line += L"\"";
  STARTUPINFOW startup{.cb = sizeof startup};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process))
      << "cannot start the Unix shell, error " << GetLastError();
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
  const std::wstring markerPath = WindowsPathOfUnixPath(marker);
  ASSERT_TRUE(WaitUntil(
      [&] { return GetFileAttributesW(markerPath.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeout))
      << "the Unix command did not finish: " << command;
  DeleteFileW(markerPath.c_str());
}

}  // namespace e2e
