// The shipped executable carries nothing of the machine or the moment it was built on, so that
// two builds of the same sources, in any folders, give the same bytes: no debug sections or
// symbols, no folder of the build, and time stamps as the build sets them (none). Comparing two
// builds takes two build trees (the test reproducible_build, scripts/check-reproducible-build);
// what one build can show is checked here.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "PeFile.h"

namespace {

TEST(ExecutableReproducibility, CarriesNoDebugSectionsOrSymbols) {
  for (const Section& section : BuiltProgram().Sections())
    EXPECT_NE(section.Name.rfind(".debug", 0), 0u) << "section " << section.Name;
  const auto& file = BuiltProgram().FileHeader();
  EXPECT_EQ(file.PointerToSymbolTable, 0u) << "symbol table";
  EXPECT_EQ(file.NumberOfSymbols, 0u) << "symbols";
  const auto& debug = BuiltProgram().OptionalHeader().DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
  EXPECT_EQ(debug.Size, 0u) << "debug directory";
}

// The link time would differ from build to build; the linker leaves it 0, and so does the
// resource compiler for the resource tree.
TEST(ExecutableReproducibility, TimeStampsAreZero) {
  EXPECT_EQ(BuiltProgram().FileHeader().TimeDateStamp, 0u) << "file header";
  EXPECT_EQ(BuiltProgram().ResourceTimeStamp(), 0u) << "resource directory";
}

// Neither the source folder nor the build folder, as narrow text or as UTF-16.
TEST(ExecutableReproducibility, CarriesNoFolderOfTheBuild) {
  const Bytes& contents = BuiltProgram().Contents();
  for (const std::string folder : {RTFVIEW_SOURCE_DIR, RTFVIEW_BUILD_DIR}) {
    std::string utf16;
    for (const char c : folder) {
      utf16 += c;
      utf16 += '\0';
    }
    for (const std::string& form : {folder, utf16}) {
      const bool found =
          std::search(contents.begin(), contents.end(), form.begin(), form.end()) != contents.end();
      EXPECT_FALSE(found) << folder << (form.size() > folder.size() ? " as UTF-16" : "");
    }
  }
}

}  // namespace
