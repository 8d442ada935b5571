// A fresh working directory for one test, with the files it needs; removed with its content
// when the test ends.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "Encodings.h"
#include "Wait.h"

namespace e2e {

class WorkDirectory {
 public:
  explicit WorkDirectory(std::wstring_view label);
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  ~WorkDirectory();

  [[nodiscard]] const std::wstring& Path() const { return path_; }
  // The full Windows path of an entry in the directory.
  [[nodiscard]] std::wstring PathOf(std::wstring_view name) const;

  void WriteFile(std::wstring_view name, const Bytes& content) const;
  void MakeDirectory(std::wstring_view name) const;
  void CopyFileIn(const std::wstring& source, std::wstring_view name) const;
  // A symbolic link to a target that does not exist. Wine's CreateSymbolicLinkW makes nothing,
  // so the link is made on the Unix side.
  void MakeDanglingLink(std::string_view name, std::string_view target);

 private:
  std::wstring path_;
  std::string unixPath_;
  std::vector<std::string> links_;  // Unix paths; Windows calls cannot remove a dangling link
};

// Reads a whole file; fails the test when it cannot.
[[nodiscard]] Bytes ReadFileBytes(const std::wstring& path);

// Runs a shell command on the Unix side (Wine starts Unix executables, though it gives no handle
// to wait on) and waits until it has finished, failing the test after the timeout.
void RunUnixCommand(const std::string& command, std::chrono::milliseconds timeout = kStateTimeout);

}  // namespace e2e
