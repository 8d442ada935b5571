// The documents that the campaign mutates: a built-in set in the shapes that word processors
// write (and the end-to-end tests' own small document), and, optionally, every file of a folder.
#pragma once

#include <string>
#include <vector>

namespace campaign {

struct TSeed {
  std::string Name;
  std::string Bytes;
};

// Small documents, each a few hundred bytes: their features matter, not their size.
[[nodiscard]] std::vector<TSeed> BuiltInSeeds();

// Every file of the folder up to 1 MB, in the order of their names, named "folder-leaf/file".
// A folder that does not exist gives none.
[[nodiscard]] std::vector<TSeed> SeedsInFolder(const std::wstring& folder);

}  // namespace campaign
