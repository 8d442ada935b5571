// A fresh working directory for one test, with the files it needs; removed with its content
// when the test ends.
#pragma once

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

  void WriteFile(std::wstring_view name, const ByteString& content) const;
  void MakeDirectory(std::wstring_view name) const;
  void CopyFileIn(const std::wstring& source, std::wstring_view name) const;
  // A symbolic link to a target that does not exist. Returns empty once it is made, else why the
  // system makes none here (Windows lets only an administrator, or any account in Developer
  // Mode, make one). Wine's CreateSymbolicLinkW makes nothing, so there the link is made on the
  // Unix side.
  [[nodiscard]] std::string MakeDanglingLink(std::wstring_view name, std::wstring_view target);

 private:
  std::wstring path_;
  std::vector<std::string> unixLinks_;  // under Wine, whose calls cannot remove a dangling link
};

// Reads a whole file; fails the test when it cannot.
[[nodiscard]] ByteString ReadFileBytes(const std::wstring& path);

}  // namespace e2e
