// The built executable, read as a file: its header and the resources it carries (icon,
// manifest, stored layout). Nothing here loads or runs the program; the bytes are what Windows'
// loader, the shell and the side-by-side loader will see.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PeFile.h"

namespace {

// Resource types by number.
constexpr int kIcon = 3, kData = 10, kIconGroup = 14, kVersion = 16, kManifest = 24;
constexpr int kJapanese = 1041, kNeutral = 0;

const std::map<ResourceKey, Bytes>& Resources() {
  static const auto resources = BuiltProgram().Resources();
  return resources;
}

const Bytes& Resource(int type, const std::string& name, int language) {
  static const Bytes kMissing;
  const auto found = Resources().find({type, name, language});
  return found == Resources().end() ? kMissing : found->second;
}

uint32_t Little(const Bytes& b, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | b.at(at + i);
  return value;
}

uint32_t Big32(const Bytes& b, size_t at) {
  return uint32_t{b.at(at)} << 24 | uint32_t{b.at(at + 1)} << 16 | uint32_t{b.at(at + 2)} << 8 |
         b.at(at + 3);
}

TEST(ExecutableResources, HeaderIsA32BitGuiProgramForWindows50) {
  const auto& file = BuiltProgram().FileHeader();
  const auto& optional = BuiltProgram().OptionalHeader();
  const struct {
    const char* Field;
    uint32_t Got, Expected;
  } cases[] = {
      {"machine", file.Machine, IMAGE_FILE_MACHINE_I386},
      {"optional header magic", optional.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC},
      {"subsystem", optional.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI},
      {"major operating-system version", optional.MajorOperatingSystemVersion, 5},
      {"minor operating-system version", optional.MinorOperatingSystemVersion, 0},
      {"major subsystem version", optional.MajorSubsystemVersion, 5},
      {"minor subsystem version", optional.MinorSubsystemVersion, 0},
      {"large-address-aware flag", file.Characteristics & uint32_t{IMAGE_FILE_LARGE_ADDRESS_AWARE},
       IMAGE_FILE_LARGE_ADDRESS_AWARE},
      {"executable-image flag", file.Characteristics & uint32_t{IMAGE_FILE_EXECUTABLE_IMAGE},
       IMAGE_FILE_EXECUTABLE_IMAGE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.Got, c.Expected) << c.Field << ": got " << c.Got << ", expected " << c.Expected;
}

TEST(ExecutableResources, CarriesIconManifestAndLayoutInTheirLanguages) {
  const ResourceKey expected[] = {
      {kIconGroup, "MAINICON", kJapanese},
      {kIcon, "#1", kJapanese},
      {kIcon, "#2", kJapanese},
      {kIcon, "#3", kJapanese},
      {kIcon, "#4", kJapanese},
      {kIcon, "#5", kJapanese},
      {kManifest, "#1", kJapanese},
      {kData, "TFORM1", kNeutral},
  };
  for (const ResourceKey& key : expected)
    EXPECT_TRUE(Resources().contains(key)) << "missing: " << key;

  // The program's own types hold nothing else: one icon group (so it is also the file's icon),
  // its five images, one manifest, and no version information at all.
  for (const auto& [key, data] : Resources()) {
    const bool own = key.Type == kIconGroup || key.Type == kIcon || key.Type == kManifest;
    if (own) {
      EXPECT_NE(std::find(std::begin(expected), std::end(expected), key), std::end(expected))
          << "unexpected: " << key;
    }
    EXPECT_NE(key.Type, kVersion) << "version information present: " << key;
  }
}

// The group's directory lists the five images in order; each image is where the directory
// says, in the form it says, at the size the directory gives.
TEST(ExecutableResources, IconGroupListsFiveImagesOf32Bits) {
  const Bytes& group = Resource(kIconGroup, "MAINICON", kJapanese);
  ASSERT_EQ(group.size(), 6u + 5 * 14) << "directory header and five 14-byte entries";
  EXPECT_EQ(Little(group, 0, 2), 0u) << "reserved";
  EXPECT_EQ(Little(group, 2, 2), 1u) << "type: icon";
  EXPECT_EQ(Little(group, 4, 2), 5u) << "count";

  const struct {
    int Id;
    int Side;
    bool Png;
    uint32_t Bytes;  // 0: any (the PNG's size depends on its compression)
  } cases[] = {
      {1, 256, true, 0},    {2, 48, false, 9640}, {3, 32, false, 4264},
      {4, 24, false, 2440}, {5, 16, false, 1128},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const size_t at = 6 + 14 * i;
    const std::string row =
        (std::ostringstream() << "entry " << i + 1 << " (" << c.Side << " px)").str();
    const uint32_t side = c.Side == 256 ? 0 : c.Side;  // 0 stands for 256
    const struct {
      const char* Field;
      uint32_t Got, Expected;
    } fields[] = {
        {"width", Little(group, at, 1), side},
        {"height", Little(group, at + 1, 1), side},
        {"colours", Little(group, at + 2, 1), 0},
        {"reserved", Little(group, at + 3, 1), 0},
        {"planes", Little(group, at + 4, 2), 1},
        {"bits per pixel", Little(group, at + 6, 2), 32},
        {"icon ID", Little(group, at + 12, 2), static_cast<uint32_t>(c.Id)},
    };
    for (const auto& f : fields)
      EXPECT_EQ(f.Got, f.Expected) << row << ", " << f.Field << ": got " << f.Got;

    const Bytes& image = Resource(kIcon, IdName(c.Id), kJapanese);
    EXPECT_EQ(Little(group, at + 8, 4), image.size()) << row << ": size in the directory";
    if (c.Bytes != 0) {
      EXPECT_EQ(image.size(), c.Bytes) << row;
    }
    if (image.size() < 40) {
      ADD_FAILURE() << row << ": image of " << image.size() << " bytes";
      continue;
    }
    if (c.Png) {
      const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
      EXPECT_TRUE(std::equal(signature.begin(), signature.end(), image.begin()))
          << row << ": PNG signature";
      EXPECT_EQ(std::string(image.begin() + 12, image.begin() + 16), "IHDR") << row;
      const struct {
        const char* Field;
        uint32_t Got, Expected;
      } header[] = {
          {"width", Big32(image, 16), 256}, {"height", Big32(image, 20), 256},
          {"bit depth", image[24], 8},      {"colour type (truecolour with alpha)", image[25], 6},
          {"compression", image[26], 0},    {"filter", image[27], 0},
          {"interlace", image[28], 0},
      };
      for (const auto& f : header)
        EXPECT_EQ(f.Got, f.Expected) << row << ", IHDR " << f.Field << ": got " << f.Got;
    } else {
      const struct {
        const char* Field;
        uint32_t Got, Expected;
      } header[] = {
          {"header size", Little(image, 0, 4), 40},
          {"width", Little(image, 4, 4), static_cast<uint32_t>(c.Side)},
          {"height (colour and mask)", Little(image, 8, 4), static_cast<uint32_t>(2 * c.Side)},
          {"planes", Little(image, 12, 2), 1},
          {"bits per pixel", Little(image, 14, 2), 32},
          {"compression (BI_RGB)", Little(image, 16, 4), BI_RGB},
          {"colours in the table", Little(image, 32, 4), 0},
      };
      for (const auto& f : header)
        EXPECT_EQ(f.Got, f.Expected) << row << ", bitmap " << f.Field << ": got " << f.Got;

      // Windows draws a 32-bit icon without its alpha channel when every alpha byte is 0.
      const size_t pixels = static_cast<size_t>(c.Side) * c.Side;
      size_t transparent = 0, opaque = 0;
      for (size_t p = 0; p < pixels && 40 + 4 * p + 3 < image.size(); ++p) {
        const uint8_t alpha = image[40 + 4 * p + 3];
        transparent += alpha == 0;
        opaque += alpha == 255;
      }
      EXPECT_GT(opaque, 0u) << row << ": no opaque pixel";
      EXPECT_GT(transparent, 0u) << row << ": no transparent pixel";
    }
  }
}

// The manifest's bytes: plain UTF-8 lines ended by CR LF, and exactly these tags in this order,
// each with exactly these attributes in this order. Text between tags is only line breaks and
// indentation.
TEST(ExecutableResources, ManifestAsksForCommonControls6AndTheCallersRights) {
  const Bytes& bytes = Resource(kManifest, "#1", kJapanese);
  ASSERT_FALSE(bytes.empty());
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF") << "byte-order mark";
  EXPECT_EQ(text.substr(0, 5), "<?xml");
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "LF without CR at " << i;
    }
    if (text[i] == '\r') {
      EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR alone at " << i;
    }
  }
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "last line ends with CR LF";

  // Each tag as its name and its attributes, one space apart: "name a=v b=w" ("/name" for an
  // end tag, "name ... /" for an empty one).
  std::vector<std::string> tags;
  for (size_t at = 0; at < text.size();) {
    const size_t open = text.find('<', at);
    const std::string between = text.substr(at, open - at);
    EXPECT_EQ(between.find_first_not_of(" \r\n"), std::string::npos)
        << "text outside tags: " << testing::PrintToString(between);
    if (open == std::string::npos) break;
    const size_t close = text.find('>', open);
    ASSERT_NE(close, std::string::npos) << "tag not closed at " << open;
    std::string tag = text.substr(open + 1, close - open - 1);
    std::string spaced;
    for (size_t i = 0; i < tag.size(); ++i) {
      if (tag[i] == '"') {  // attribute values are copied as they are
        const size_t end = tag.find('"', i + 1);
        spaced += tag.substr(i, end - i + 1);
        i = end;
      } else if ((tag[i] == '/' || tag[i] == '?') && i + 1 == tag.size() && i > 0) {
        spaced += ' ';
        spaced += tag[i];
      } else if (std::isspace(static_cast<unsigned char>(tag[i]))) {
        spaced += ' ';
      } else {
        spaced += tag[i];
      }
    }
    // Runs of spaces and line breaks inside a tag count as one space.
    std::string tidy;
    for (const char ch : spaced) {
      if (ch != ' ' || (!tidy.empty() && tidy.back() != ' ')) tidy += ch;
    }
    tags.push_back(tidy);
    at = close + 1;
  }

  const std::vector<std::string> expected = {
      R"(?xml version="1.0" encoding="UTF-8" standalone="yes" ?)",
      R"(assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0")",
      R"(assemblyIdentity type="win32" name="RtfView.RtfView" version="1.0.0.0" processorArchitecture="*" /)",
      R"(dependency)",
      R"(dependentAssembly)",
      R"(assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0" publicKeyToken="6595b64144ccf1df" language="*" processorArchitecture="*" /)",
      R"(/dependentAssembly)",
      R"(/dependency)",
      R"(trustInfo xmlns="urn:schemas-microsoft-com:asm.v3")",
      R"(security)",
      R"(requestedPrivileges)",
      R"(requestedExecutionLevel level="asInvoker" uiAccess="false" /)",
      R"(/requestedPrivileges)",
      R"(/security)",
      R"(/trustInfo)",
      R"(/assembly)",
  };
  for (size_t i = 0; i < std::max(tags.size(), expected.size()); ++i) {
    const std::string got = i < tags.size() ? tags[i] : "(none)";
    const std::string want = i < expected.size() ? expected[i] : "(none)";
    EXPECT_EQ(got, want) << "tag " << i + 1;
  }
}

// The same icon through Windows itself: each size loads from the file, and drawn over a
// coloured background it leaves the corner untouched (alpha honoured) and paints the paper.
TEST(ExecutableResources, WindowsDrawsTheIconAtEverySizeWithItsTransparency) {
  const HMODULE module = LoadLibraryExW(BuiltProgramPath().c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "error " << GetLastError();
  constexpr COLORREF kBackground = RGB(255, 0, 255);
  for (const int side : {16, 24, 32, 48, 256}) {
    const HICON icon = static_cast<HICON>(
        LoadImageW(module, L"MAINICON", IMAGE_ICON, side, side, LR_DEFAULTCOLOR));
    if (icon == nullptr) {
      ADD_FAILURE() << side << " px: not loaded, error " << GetLastError();
      continue;
    }
    BITMAPINFO info{};
    info.bmiHeader = {.biSize = sizeof(BITMAPINFOHEADER),
                      .biWidth = side,
                      .biHeight = -side,
                      .biPlanes = 1,
                      .biBitCount = 32,
                      .biCompression = BI_RGB};
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    const HBRUSH brush = CreateSolidBrush(kBackground);
    const RECT all{0, 0, side, side};
    FillRect(dc, &all, brush);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, side, side, 0, nullptr, DI_NORMAL)) << side << " px";
    GdiFlush();

    // The top-left corner is outside the artwork; the left margin of the sheet, halfway down,
    // is plain paper.
    const struct {
      const char* Where;
      int X, Y;
      bool Paper;
    } points[] = {{"corner", 0, 0, false}, {"paper", side * 7 / 32, side / 2, true}};
    for (const auto& p : points) {
      const COLORREF got = GetPixel(dc, p.X, p.Y);
      if (p.Paper) {
        EXPECT_TRUE(GetRValue(got) > 0xD0 && GetGValue(got) > 0xD0 && GetBValue(got) > 0xD0)
            << side << " px, " << p.Where << ": got 0x" << std::hex << got << std::dec
            << ", expected a near-white pixel";
      } else {
        EXPECT_EQ(got, kBackground) << side << " px, " << p.Where << ": got 0x" << std::hex << got;
      }
    }
    SelectObject(dc, previous);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyIcon(icon);
  }
  FreeLibrary(module);
}

TEST(ExecutableResources, StoredLayoutStartsWithItsStreamSignature) {
  const Bytes& layout = Resource(kData, "TFORM1", kNeutral);
  ASSERT_GE(layout.size(), 4u);
  EXPECT_EQ(std::string(layout.begin(), layout.begin() + 4), "TPF0");
}

}  // namespace
