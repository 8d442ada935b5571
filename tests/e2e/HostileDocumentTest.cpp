// Hostile documents: whatever "RichText.RTF" holds, or whatever it is, the window appears (after
// the error box where the program gives one, with its exact text; after a failed load the editor
// is empty), the program keeps answering messages, the editor's text limit is the control's own
// whichever way the load went, it closes with exit code 0, and the document is left exactly as it
// was.
// Also the ordinary documents that an earlier memory budget or RTF guard refused: each is shown
// as the rich-edit engine shows it.
#include <functional>
#include <memory>
#include <optional>

#include <richedit.h>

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

enum class Entry {
  File,
  FileHeldOpenForReading,  // a handle of the test's own: read access, read sharing only
  Directory,
  DanglingLink,
};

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
  std::optional<std::wstring> shownPart;  // text that the editor shows somewhere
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

// The text limit of a new rich-edit control, as the editor has it (it sets no MaxLength) after
// any load.
LRESULT OwnTextLimit() {
  wchar_t library[MAX_PATH] = L"";
  GetSystemDirectoryW(library, MAX_PATH);
  wcscat_s(library, L"\\RICHED20.DLL");
  if (!LoadLibraryW(library)) return -1;
  const HWND bare = CreateWindowExW(0, L"RICHEDIT20W", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
  const LRESULT limit = SendMessageW(bare, EM_GETLIMITTEXT, 0, 0);
  DestroyWindow(bare);
  return limit;
}

class HostileDocumentTest : public ProgramTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileDocumentTest, LeavesTheProgramWorkingAndTheDocumentUntouched) {
  const HostileCase& c = GetParam();
  const std::wstring path = Dir().PathOf(kDocumentName);
  Bytes content;
  std::unique_ptr<void, decltype(&CloseHandle)> reader(nullptr, &CloseHandle);
  switch (c.entry) {
    case Entry::File:
      content = c.content();
      WriteDocument(content);
      break;
    case Entry::FileHeldOpenForReading:
      content = c.content();
      WriteDocument(content);
      // The program's own open (read access, read sharing) must go along with this one.
      reader.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr));
      ASSERT_NE(reader.get(), INVALID_HANDLE_VALUE);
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
  bool loadFailed = false;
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
        loadFailed = true;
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
  if (loadFailed) {
    EXPECT_EQ(SendTo(parts.editor, WM_GETTEXTLENGTH), 0) << "a failed load left text behind";
  }
  EXPECT_EQ(SendTo(parts.editor, EM_GETLIMITTEXT), OwnTextLimit()) << "text limit";
  if (c.shown || c.shownStart || c.shownPart) {
    const std::wstring text = EditorText(parts.editor);
    if (c.shownPart) {
      EXPECT_NE(text.find(*c.shownPart), std::wstring::npos)
          << "\"" << Utf8(*c.shownPart) << "\" not in \"" << Utf8(text.substr(0, 200)) << "\"";
    }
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
  reader.reset();
  EXPECT_EQ(SnapshotOf(path).Describe(), before.Describe()) << "the document changed";
  if (c.entry == Entry::File || c.entry == Entry::FileHeldOpenForReading) {
    EXPECT_TRUE(ReadFileBytes(path) == content) << "the document's bytes changed";
  }
}

std::function<Bytes()> Fixed(Bytes bytes) {
  return [bytes] { return bytes; };
}

Bytes Repeat(const Bytes& piece, size_t times) {
  Bytes out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// RTF in code page 932 with a font of its character set.
const Bytes kJapaneseRtfHead =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 ";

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
      // Shapes that Wine's engine reads otherwise than a tokenizer would, and does not survive:
      // they load as what they say.
      {.name = "FontNameSplitByTextSymbols",
       .content = Fixed("{\\rtf1\\ansi {\\fonttbl{\\f0 " + Repeat(Bytes(500, 'A') + "\\:", 3) +
                        ";}}\\f0 x}"),
       .box = Box::None,
       .shown = L"x"},
      {.name = "TextSymbolsInsideTheUnicodeSkip",
       .content = Fixed("{\\rtf1\\ansi \\uc2" + Repeat("\\u1234\\:{x}", 40) + "}"),
       .box = Box::None,
       .shownStart =
           [] {
             std::wstring text;
             for (int i = 0; i < 40; ++i) text += L"\u04D2x";
             return text;
           }()},
      {.name = "MoreCellsThanDefinitions",
       .content = Fixed("{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000" +
                        Repeat("\\intbl c\\cell", 4) + "\\row}"),
       .box = Box::None,
       .shownPart = L"c\tc\tc"},
      {.name = "RowEndRightBeforeParagraphEnd",
       .content = Fixed("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par}"),
       .box = Box::None,
       .shownPart = L"a\tb"},
      // Shapes that no rewriting keeps: shown as text.
      {.name = "NestedRowsOutOfStep",
       .content = Fixed("{\\rtf1 \\itap1 nn\\nestcell \\itap2 n\\nestrow\\cell\\cellx3000\\row }"),
       .box = Box::None,
       .shownStart = L"{\\rtf1 \\itap1 nn"},
      {.name = "LongTextInATableCell",
       .content =
           Fixed("{\\rtf1\\ansi \\trowd\\cellx1000\\intbl " + Bytes(40'000, 'x') + "\\cell\\row}"),
       .box = Box::None,
       .shownStart = L"{\\rtf1\\ansi \\trowd"},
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
      // Ordinary documents that must load as the engine loads them (an earlier memory budget
      // refused the large ones, an earlier guard the small ones)
      {.name = "JapaneseRtfOfFiveMegabytes",
       .content =
           [] {
             return kJapaneseRtfHead +
                    Repeat(Repeat("\\'82\\'a0", 10) + "\r\n", 5 * (1 << 20) / 82) + "}";
           },
       .box = Box::None,
       .shownStart = L"ああああああああああ",
       .textLength = 639'370},
      {.name = "JapaneseRtfOfSixMegabytesOnOneLine",
       .content = [] { return kJapaneseRtfHead + Repeat("\\'82\\'a0", 6 * (1 << 20) / 8) + "}"; },
       .box = Box::None,
       .shownStart = L"ああああああああああ",
       .lineCount = 1,
       .textLength = 786'432},
      {.name = "EscapedBackslashes",
       .content = [] { return "{\\rtf1\\ansi " + Repeat("\\\\", 750'000) + "}"; },
       .box = Box::None,
       .shownStart = std::wstring(100, L'\\'),
       .lineCount = 1,
       .textLength = 750'000},
      {.name = "OneAndAHalfMillionEmptyLines",
       .content = [] { return Bytes(1'500'000, '\n'); },
       .box = Box::None,
       .lineCount = 1'500'001,
       .textLength = 3'000'000},
      {.name = "BracesAfterTheClosingBrace",
       .content = Fixed("{\\rtf1\\ansi hello}" + Bytes(40, '{')),
       .box = Box::None,
       .shown = L"hello"},
      {.name = "ControlWordAfterTheClosingBrace",
       .content = Fixed("{\\rtf1\\ansi hello}\r\n\\" + Bytes(40, 'a') + " "),
       .box = Box::None,
       .shown = L"hello"},
      {.name = "ParameterBeyondThirtyTwoBits",
       .content = Fixed("{\\rtf1 {\\b bold} \\fs12345678901 tail}"),
       .box = Box::None,
       .shown = L"bold tail"},
      {.name = "ControlWordOfThirtyThreeLetters",
       .content = Fixed("{\\rtf1 {\\b bold} \\" + Bytes(33, 'a') + " tail}"),
       .box = Box::None,
       .shown = L"bold tail"},
      {.name = "HeldOpenForReadingByAnotherProgram",
       .entry = Entry::FileHeldOpenForReading,
       .content = Fixed("{\\rtf1 Held open for reading.}"),
       .box = Box::None,
       .shown = L"Held open for reading."},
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
