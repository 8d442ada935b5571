#include "PeFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestFolder.h"

// Built by appending: GCC 12 warns (wrongly) about "literal" + std::string temporaries.
std::string IdName(int id) {
  std::string name = "#";
  name += std::to_string(id);
  return name;
}

std::ostream& operator<<(std::ostream& out, const ResourceKey& key) {
  return out << "type " << key.Type << " " << key.Name << " language " << key.Language;
}

PeFile::PeFile(Bytes bytes) : bytes_(std::move(bytes)) {
  const auto dos = Read<IMAGE_DOS_HEADER>(0);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE) throw std::runtime_error("no MZ header");
  ntOffset_ = static_cast<size_t>(dos.e_lfanew);
  if (Read<DWORD>(ntOffset_) != IMAGE_NT_SIGNATURE) throw std::runtime_error("no PE header");
  file_ = Read<IMAGE_FILE_HEADER>(ntOffset_ + 4);
  optional_ = Read<IMAGE_OPTIONAL_HEADER32>(ntOffset_ + 4 + sizeof(IMAGE_FILE_HEADER));
  const size_t sections = ntOffset_ + 4 + sizeof(IMAGE_FILE_HEADER) + file_.SizeOfOptionalHeader;
  for (WORD i = 0; i < file_.NumberOfSections; ++i)
    sections_.push_back(Read<IMAGE_SECTION_HEADER>(sections + i * sizeof(IMAGE_SECTION_HEADER)));
}

std::vector<Section> PeFile::Sections() const {
  std::vector<Section> sections;
  for (const auto& header : sections_) {
    const auto* name8 = reinterpret_cast<const char*>(header.Name);
    std::string name(name8, std::find(name8, name8 + IMAGE_SIZEOF_SHORT_NAME, '\0'));
    // "/n": a longer name, at offset n of the string table that follows the symbol table.
    if (name.size() > 1 && name[0] == '/' && file_.PointerToSymbolTable != 0) {
      const size_t strings = file_.PointerToSymbolTable + file_.NumberOfSymbols * 18;
      name = CString(strings + std::stoul(name.substr(1)));
    }
    sections.push_back({name, header});
  }
  return sections;
}

std::vector<IMAGE_IMPORT_DESCRIPTOR> PeFile::ImportDescriptors() const {
  std::vector<IMAGE_IMPORT_DESCRIPTOR> descriptors;
  const auto& directory = optional_.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) return descriptors;
  for (size_t at = Offset(directory.VirtualAddress);; at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    const auto descriptor = Read<IMAGE_IMPORT_DESCRIPTOR>(at);
    if (descriptor.Name == 0) break;
    descriptors.push_back(descriptor);
  }
  return descriptors;
}

std::vector<std::string> PeFile::ImportedDlls() const {
  std::vector<std::string> names;
  for (const auto& descriptor : ImportDescriptors())
    names.push_back(CString(Offset(descriptor.Name)));
  return names;
}

std::vector<Import> PeFile::Imports() const {
  std::vector<Import> imports;
  for (const auto& descriptor : ImportDescriptors()) {
    const std::string dll = CString(Offset(descriptor.Name));
    // The lookup table names the functions; the address table is overwritten when bound, so
    // it serves only where there is no lookup table.
    const DWORD table =
        descriptor.OriginalFirstThunk ? descriptor.OriginalFirstThunk : descriptor.FirstThunk;
    for (size_t at = Offset(table);; at += sizeof(DWORD)) {
      const auto thunk = Read<DWORD>(at);
      if (thunk == 0) break;
      if (thunk & IMAGE_ORDINAL_FLAG32) {
        imports.push_back({dll, IdName(static_cast<int>(IMAGE_ORDINAL32(thunk)))});
      } else {
        // IMAGE_IMPORT_BY_NAME: a two-byte hint, then the name.
        imports.push_back({dll, CString(Offset(thunk) + 2)});
      }
    }
  }
  return imports;
}

std::map<ResourceKey, Bytes> PeFile::Resources() const {
  std::map<ResourceKey, Bytes> resources;
  const auto& directory = optional_.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
  if (directory.VirtualAddress == 0) return resources;
  const size_t root = Offset(directory.VirtualAddress);
  for (const auto& [typeName, typeId, types] : Entries(root, root)) {
    if (!types.DataIsDirectory) throw std::runtime_error("resource type is not a directory");
    for (const auto& [name, nameId, names] : Entries(root, root + types.OffsetToDirectory)) {
      if (!names.DataIsDirectory) throw std::runtime_error("resource name is not a directory");
      for (const auto& [language, languageId, leaf] :
           Entries(root, root + names.OffsetToDirectory)) {
        if (leaf.DataIsDirectory) throw std::runtime_error("resource language is a directory");
        const auto data = Read<IMAGE_RESOURCE_DATA_ENTRY>(root + leaf.OffsetToData);
        const size_t at = Offset(data.OffsetToData);
        if (at + data.Size > bytes_.size()) throw std::runtime_error("resource past the end");
        resources[{typeId, name, languageId}] =
            Bytes(bytes_.begin() + at, bytes_.begin() + at + data.Size);
      }
    }
  }
  return resources;
}

uint32_t PeFile::ResourceTimeStamp() const {
  const auto& directory = optional_.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
  if (directory.VirtualAddress == 0) throw std::runtime_error("no resources");
  return Read<IMAGE_RESOURCE_DIRECTORY>(Offset(directory.VirtualAddress)).TimeDateStamp;
}

std::vector<PeFile::Entry> PeFile::Entries(size_t root, size_t at) const {
  const auto directory = Read<IMAGE_RESOURCE_DIRECTORY>(at);
  std::vector<Entry> entries;
  const int count = directory.NumberOfNamedEntries + directory.NumberOfIdEntries;
  for (int i = 0; i < count; ++i) {
    const auto entry = Read<IMAGE_RESOURCE_DIRECTORY_ENTRY>(
        at + sizeof(IMAGE_RESOURCE_DIRECTORY) + i * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY));
    if (entry.NameIsString) {
      // A counted UTF-16 string; the names here are ASCII.
      const size_t text = root + entry.NameOffset;
      std::string name;
      for (WORD k = 0; k < Read<WORD>(text); ++k)
        name += static_cast<char>(Read<WORD>(text + 2 + 2 * k));
      entries.push_back({name, -1, entry});
    } else {
      entries.push_back({IdName(entry.Id), entry.Id, entry});
    }
  }
  return entries;
}

std::string PeFile::CString(size_t offset) const {
  std::string text;
  for (; offset < bytes_.size() && bytes_[offset] != 0; ++offset)
    text += static_cast<char>(bytes_[offset]);
  return text;
}

size_t PeFile::Offset(DWORD rva) const {
  for (const auto& s : sections_) {
    if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData)
      return s.PointerToRawData + (rva - s.VirtualAddress);
  }
  throw std::runtime_error("address in no section: " + std::to_string(rva));
}

std::wstring BuiltProgramPath() {
  return tests::FolderFile(RTFVIEW_EXE);
}

const PeFile& BuiltProgram() {
  static const PeFile file = [] {
    std::ifstream in(std::filesystem::path(BuiltProgramPath()), std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " RTFVIEW_EXE " in the tests' folder");
    return PeFile(Bytes(std::istreambuf_iterator<char>(in), {}));
  }();
  return file;
}
