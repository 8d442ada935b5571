// A PE32 file read as data: the headers, the sections, and the import and resource directories.
// Nothing here loads the file as a program; the bytes are what Windows' loader will see.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Bytes.h"

using tests::Bytes;

// "#n" for a resource ID or an import by ordinal: the loader's own string form.
std::string IdName(int id);

struct ResourceKey {
  int Type;  // -1 for a type known by name
  std::string Name;
  int Language;

  auto operator<=>(const ResourceKey&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ResourceKey& key);

struct Import {
  std::string Dll;       // as the import table spells it
  std::string Function;  // its name, or "#n" for an ordinal
};

struct Section {
  std::string Name;  // in full, also where the string table holds it ("/4" in the header)
  IMAGE_SECTION_HEADER Header;
};

class PeFile {
 public:
  explicit PeFile(Bytes bytes);

  [[nodiscard]] const Bytes& Contents() const { return bytes_; }
  [[nodiscard]] const IMAGE_FILE_HEADER& FileHeader() const { return file_; }
  [[nodiscard]] const IMAGE_OPTIONAL_HEADER32& OptionalHeader() const { return optional_; }
  [[nodiscard]] std::vector<Section> Sections() const;

  [[nodiscard]] std::vector<std::string> ImportedDlls() const;
  // Every function imported, DLL by DLL in the table's order.
  [[nodiscard]] std::vector<Import> Imports() const;

  // Every leaf of the three-level resource tree (type, name, language) with its data.
  [[nodiscard]] std::map<ResourceKey, Bytes> Resources() const;
  // The time stamp of the resource tree's root directory.
  [[nodiscard]] uint32_t ResourceTimeStamp() const;

 private:
  struct Entry {
    std::string Name;  // "#n" for an ID
    int Id;            // the ID, or -1 for a name
    IMAGE_RESOURCE_DIRECTORY_ENTRY Entry;
  };

  [[nodiscard]] std::vector<IMAGE_IMPORT_DESCRIPTOR> ImportDescriptors() const;
  [[nodiscard]] std::vector<Entry> Entries(size_t root, size_t at) const;

  template <typename T>
  T Read(size_t offset) const {
    if (offset + sizeof(T) > bytes_.size()) throw std::runtime_error("read past the end");
    T value;
    std::memcpy(&value, &bytes_[offset], sizeof(T));
    return value;
  }

  [[nodiscard]] std::string CString(size_t offset) const;
  // The file offset of a relative virtual address, through the section that holds it.
  [[nodiscard]] size_t Offset(DWORD rva) const;

  Bytes bytes_;
  size_t ntOffset_ = 0;
  IMAGE_FILE_HEADER file_{};
  IMAGE_OPTIONAL_HEADER32 optional_{};
  std::vector<IMAGE_SECTION_HEADER> sections_;
};

// The built program's path, in the tests' folder.
std::wstring BuiltProgramPath();
// The built program, read once for all the tests.
const PeFile& BuiltProgram();
