// Hostile documents: whatever "RichText.RTF" holds, or whatever it is, the window appears (after
// the error box where the program gives one, with its exact text), the program keeps answering
// messages, it closes with exit code 0, and the document is left exactly as it was.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "Encodings.h"
#include "HostileDocuments.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "SystemText.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

enum class Entry { File, Directory, DanglingLink };

// Which message box may come before the main window.
enum class Box {
  None,
  OpenFailure,        // the document cannot be opened
  NoneOrReadFailure,  // the content is the reader's to accept or reject as a whole
};

struct HostileCase {
  std::string name;
  Entry entry = Entry::File;
  std::function<Bytes()> content;
  Box box = Box::NoneOrReadFailure;
  std::optional<std::wstring> shown;  // the editor's whole text, when it is certain
  std::optional<std::wstring> shownStart;
  std::optional<int> lineCount;
  std::optional<size_t> textLength;
};

// Failures name the row.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.name;
}

// What the test can see of the document from outside, before and after the run.
struct Snapshot {
  bool listed = false;  // an entry of that name is in its directory
  DWORD attributesError = 0;
  DWORD attributes = 0;
  ULONGLONG size = 0;
  ULONGLONG lastWrite = 0;

  std::string Describe() const {
    return std::string(listed ? "listed" : "not listed") + ", attributes error " +
           std::to_string(attributesError) + ", attributes " + std::to_string(attributes) +
           ", size " + std::to_string(size) + ", last write " + std::to_string(lastWrite);
  }
};

Snapshot SnapshotOf(const std::wstring& path) {
  Snapshot snapshot;
  WIN32_FIND_DATAW found;
  if (HANDLE search = FindFirstFileW(path.c_str(), &found); search != INVALID_HANDLE_VALUE) {
    snapshot.listed = true;
    FindClose(search);
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    snapshot.attributesError = GetLastError();
    return snapshot;
  }
  snapshot.attributes = data.dwFileAttributes;
  snapshot.size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  snapshot.lastWrite =
      (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  return snapshot;
}

class HostileDocumentTest : public ProgramTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileDocumentTest, LeavesTheProgramWorkingAndTheDocumentUntouched) {
  const HostileCase& c = GetParam();
  const std::wstring path = Dir().PathOf(kDocumentName);
  Bytes content;
  switch (c.entry) {
    case Entry::File:
      content = c.content();
      WriteDocument(content);
      break;
    case Entry::Directory:
      Dir().MakeDirectory(kDocumentName);
      break;
    case Entry::DanglingLink:
      if (const std::string whyNot = Dir().MakeDanglingLink(kDocumentName, L"missing-target");
          !whyNot.empty())
        GTEST_SKIP() << whyNot;
      break;
  }
  const Snapshot before = SnapshotOf(path);
  const DWORD openError = OpenErrorOf(path);
  if (c.box == Box::OpenFailure) {
    ASSERT_NE(openError, 0u) << "the test itself can open it";
  }

  Start();
  const FirstSight sight = WaitForMainWindowOrBox();
  if (!sight.mainWindow && !sight.box) return;  // the failure is reported
  if (sight.box) {
    const ErrorBox box = ReadErrorBox(sight.box);
    EXPECT_EQ(Utf8(box.caption), "Rtfview");
    switch (c.box) {
      case Box::None:
        ADD_FAILURE() << "an unexpected box: \"" << Utf8(box.text) << "\"";
        break;
      case Box::OpenFailure:
        EXPECT_EQ(Utf8(box.text), Utf8(OpenFailureText(path, openError)));
        break;
      case Box::NoneOrReadFailure:
        EXPECT_EQ(Utf8(box.text), Utf8(kReadFailureText));
        break;
    }
    PressOk(box);
  } else if (sight.mainWindow) {
    EXPECT_NE(c.box, Box::OpenFailure) << "no error box came before the main window";
  }

  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.editor);
  // Busy is not hung: the program may still be drawing a huge document when its window first
  // shows, so it has until the deadline to answer a message promptly.
  const auto answers = [](HWND window) {
    return WaitUntil([&] { return Answers(window, std::chrono::seconds(1)); });
  };
  EXPECT_TRUE(answers(parts.form)) << "the main window does not answer";
  EXPECT_TRUE(answers(parts.editor)) << "the editor does not answer";
  if (c.shown || c.shownStart) {
    const std::wstring text = EditorText(parts.editor);
    if (c.shown) {
      EXPECT_EQ(Utf8(text), Utf8(*c.shown));
    }
    if (c.shownStart) {
      EXPECT_EQ(Utf8(text.substr(0, c.shownStart->size())), Utf8(*c.shownStart)) << "start";
    }
  }
  if (c.lineCount) {
    EXPECT_EQ(SendTo(parts.editor, EM_GETLINECOUNT), *c.lineCount) << "lines";
  }
  if (c.textLength) {
    EXPECT_EQ(static_cast<size_t>(SendTo(parts.editor, WM_GETTEXTLENGTH)), *c.textLength)
        << "text length";
  }

  CloseAndExpectExitCode(0);
  EXPECT_EQ(SnapshotOf(path).Describe(), before.Describe()) << "the document changed";
  if (c.entry == Entry::File) {
    EXPECT_TRUE(ReadFileBytes(path) == content) << "the document's bytes changed";
  }
}

std::function<Bytes()> Fixed(Bytes bytes) {
  return [bytes] { return bytes; };
}

std::vector<HostileCase> HostileCases() {
  constexpr size_t kFourMegabytes = 4 * 1024 * 1024;
  std::vector<HostileCase> cases = {
      // Nothing, or only a byte-order mark: an empty editor
      {.name = "Empty", .content = Fixed(""), .box = Box::None, .shown = L""},
      {.name = "OnlyUtf16LeMark", .content = Fixed(kUtf16LeMark), .box = Box::None, .shown = L""},
      {.name = "OnlyUtf16BeMark", .content = Fixed(kUtf16BeMark), .box = Box::None, .shown = L""},
      {.name = "OnlyUtf8Mark", .content = Fixed(kUtf8Mark), .box = Box::None, .shown = L""},
      // Broken plain text
      {.name = "Utf16LeWithOddByteCount",
       .content = Fixed(kUtf16LeMark + Utf16Le(L"odd length") + "A"),
       .shownStart = L"odd length"},
      {.name = "Utf16LeWithOddByteCountAcrossChunks",
       .content = [] { return kUtf16LeMark + Utf16Le(std::wstring(5000, L'ü')) + "A"; },
       .shownStart = std::wstring(5000, L'ü')},
      {.name = "NulInsideText",
       .content = Fixed(Bytes("before\0after", 12)),
       .shownStart = L"before"},
      {.name = "InvalidUtf8AfterMark",
       .content =
           Fixed(kUtf8Mark +
                 "ok \xC3\x28 \xA0\xA1 \xE2\x28\xA1 \xF0\x28\x8C\xBC \xFF\xFE\xED\xA0\x80 end"),
       .shownStart = L"ok "},
      {.name = "FourMegabyteLineOfText",
       .content = [] { return SingleLine(kFourMegabytes, false); },
       .lineCount = 1,
       .textLength = kFourMegabytes},
      // Hostile RTF
      {.name = "NulInsideRtf", .content = Fixed(Bytes("{\\rtf1 before\0after}", 20))},
      {.name = "FourMegabyteLineOfRtf",
       .content = [] { return SingleLine(kFourMegabytes, true); },
       .lineCount = 1},
      {.name = "GroupsNested100000Deep", .content = [] { return DeeplyNestedRtf(100'000, true); }},
      {.name = "GroupsNested100000DeepNeverClosed",
       .content = [] { return DeeplyNestedRtf(100'000, false); }},
      {.name = "ControlWordOf2000Letters",
       .content = Fixed("{\\rtf1\\" + Bytes(2000, 'x') + " text}")},
      {.name = "ParameterOf5000Digits",
       .content = Fixed("{\\rtf1\\fs" + Bytes(5000, '9') + " text}")},
      {.name = "FontNameOf5000Bytes",
       .content = Fixed("{\\rtf1{\\fonttbl{\\f0 " + Bytes(5000, 'A') + ";}}\\f0 text}")},
      // Embedded objects, pictures and fields
      {.name = "EmbeddedObject",
       .content = Fixed("{\\rtf1 before {\\object\\objemb{\\*\\objclass Package}\\objw100\\objh100"
                        "{\\*\\objdata 0105000002000000080000005061636b61676500000000000000000"
                        "0ffffffff0000ffffffffffffffff}{\\result shown result}} after}")},
      {.name = "PictureTruncatedPng",
       .content = Fixed("{\\rtf1 a{\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 "
                        "89504e470d0a1a0a0000000d49484452ffffffffffffffff0806000000}b}")},
      {.name = "PictureHugeMetafile",
       .content = Fixed("{\\rtf1 a{\\pict\\wmetafile8\\picw30000\\pich30000\\picwgoal30000"
                        "\\pichgoal30000 010009000003ffffff7f0000ffffffff0000}b}")},
      {.name = "PictureHugeBitmap",
       .content = Fixed("{\\rtf1 a{\\pict\\dibitmap0\\picw99999\\pich99999 "
                        "28000000ffff0000ffff000001001800000000000000000000000000}b}")},
      {.name = "PictureBrokenEnhancedMetafile",
       .content = Fixed("{\\rtf1 a{\\pict\\emfblip\\picw100\\pich100 "
                        "0100000084000000ffffffffffffffff20454d46}b}")},
      {.name = "Fields",
       .content =
           Fixed("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/\"}"
                 "{\\fldrslt link}} and {\\field{\\*\\fldinst INCLUDEPICTURE "
                 "\"Z:\\\\\\\\nowhere\\\\\\\\missing.png\" \\\\d}{\\fldrslt picture}} end}")},
      // Not a file at all
      {.name = "Directory", .entry = Entry::Directory, .box = Box::OpenFailure, .shown = L""},
      {.name = "SymbolicLinkToNothing",
       .entry = Entry::DanglingLink,
       .box = Box::OpenFailure,
       .shown = L""},
  };
  for (unsigned seed = 1; seed <= 4; ++seed)
    cases.push_back({.name = "RandomBytesAfterHeaderSeed" + std::to_string(seed),
                     .content = [seed] { return RandomAfterRtfHeader(seed, 8192); }});
  for (size_t cut : StructuralCuts(SmallRtf()))
    cases.push_back({.name = "RtfCutAt" + std::to_string(cut),
                     .content = [cut] { return SmallRtf().substr(0, cut); }});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Document, HostileDocumentTest, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace e2e
