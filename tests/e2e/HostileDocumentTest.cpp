// Hostile documents: whatever "RichText.RTF" holds, or whatever it is, the window appears (after
// the error box where the program gives one, with its exact text; after a failed load the editor
// is empty), the program keeps answering messages, the editor's text limit is the control's own
// whichever way the load went, it closes with exit code 0, and the document is left exactly as it
// was.
// Also the ordinary documents that an earlier memory budget or RTF guard refused: each is shown
// as the rich-edit engine shows it; and documents just under and just past the memory budget.
#include <functional>
#include <memory>
#include <optional>

#include <richedit.h>

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Encodings.h"
#include "EnumName.h"
#include "HostileDocuments.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "Repeat.h"
#include "SystemText.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

using tests::Repeat;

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
  ReadFailure,        // the content must be refused whole
};

struct HostileCase {
  std::string Name;
  Entry Entry = Entry::File;
  std::function<ByteString()> Content;
  Box Box = Box::NoneOrReadFailure;
  std::optional<std::wstring> Shown;  // the editor's whole text, when it is certain
  std::optional<std::wstring> ShownStart;
  std::optional<std::wstring> ShownPart;  // text that the editor shows somewhere
  std::optional<int> LineCount;
  std::optional<size_t> TextLength;
};

// Failures name the row, and the box.
void PrintTo(const HostileCase& c, std::ostream* out) {
  *out << c.Name;
}
void PrintTo(Box box, std::ostream* out) {
  static const tests::TNamed<Box> kNames[] = {
      {Box::None, "no box"},
      {Box::OpenFailure, "the open-failure box"},
      {Box::NoneOrReadFailure, "no box or the read-failure box"},
      {Box::ReadFailure, "the read-failure box"}};
  *out << tests::EnumName(box, kNames);
}

// What the test can see of the document from outside, before and after the run.
struct Snapshot {
  bool Listed = false;  // an entry of that name is in its directory
  DWORD AttributesError = 0;
  DWORD Attributes = 0;
  ULONGLONG Size = 0;
  ULONGLONG LastWrite = 0;

  std::string Describe() const {
    return std::string(Listed ? "listed" : "not listed") + ", attributes error " +
           std::to_string(AttributesError) + ", attributes " + std::to_string(Attributes) +
           ", size " + std::to_string(Size) + ", last write " + std::to_string(LastWrite);
  }
};

Snapshot SnapshotOf(const std::wstring& path) {
  Snapshot snapshot;
  WIN32_FIND_DATAW found;
  if (HANDLE search = FindFirstFileW(path.c_str(), &found); search != INVALID_HANDLE_VALUE) {
    snapshot.Listed = true;
    FindClose(search);
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    snapshot.AttributesError = GetLastError();
    return snapshot;
  }
  snapshot.Attributes = data.dwFileAttributes;
  snapshot.Size = (ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  snapshot.LastWrite =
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
  ByteString content;
  std::unique_ptr<void, decltype(&CloseHandle)> reader(nullptr, &CloseHandle);
  switch (c.Entry) {
    case Entry::File:
      content = c.Content();
      WriteDocument(content);
      break;
    case Entry::FileHeldOpenForReading:
      content = c.Content();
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
  if (c.Box == Box::OpenFailure) {
    ASSERT_NE(openError, 0u) << "the test itself can open it";
  }

  Start();
  const FirstSight sight = WaitForMainWindowOrBox();
  if (!sight.MainWindow && !sight.Box) return;  // the failure is reported
  if (sight.Box) {
    // After a long load the program has not taken a message for a while, and the system takes
    // it for hung until its box has taken a few.
    EXPECT_TRUE(WaitUntil([&] { return Answers(sight.Box, std::chrono::seconds(1)); }))
        << "the box does not answer";
    const ErrorBox box = ReadErrorBox(sight.Box);
    EXPECT_EQ(Utf8(box.Caption), "Rtfview");
    switch (c.Box) {
      case Box::None:
        ADD_FAILURE() << "an unexpected box: \"" << Utf8(box.Text) << "\"";
        break;
      case Box::OpenFailure:
        EXPECT_EQ(Utf8(box.Text), Utf8(OpenFailureText(path, openError)));
        break;
      case Box::NoneOrReadFailure:
      case Box::ReadFailure:
        EXPECT_EQ(Utf8(box.Text), Utf8(kReadFailureText));
        loadFailed = true;
        break;
    }
    PressOk(box);
  } else if (sight.MainWindow) {
    EXPECT_NE(c.Box, Box::OpenFailure) << "no error box came before the main window";
    EXPECT_NE(c.Box, Box::ReadFailure) << "no read-failure box came before the main window";
  }

  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Editor);
  // Busy is not hung: the program may still be drawing a huge document when its window first
  // shows, so it has until the deadline to answer a message promptly.
  const auto answers = [](HWND window) {
    return WaitUntil([&] { return Answers(window, std::chrono::seconds(1)); });
  };
  EXPECT_TRUE(answers(parts.Form)) << "the main window does not answer";
  EXPECT_TRUE(answers(parts.Editor)) << "the editor does not answer";
  if (loadFailed) {
    EXPECT_EQ(SendTo(parts.Editor, WM_GETTEXTLENGTH), 0) << "a failed load left text behind";
  }
  EXPECT_EQ(SendTo(parts.Editor, EM_GETLIMITTEXT), OwnTextLimit()) << "text limit";
  if (c.Shown || c.ShownStart || c.ShownPart) {
    const std::wstring text = EditorText(parts.Editor);
    if (c.ShownPart) {
      EXPECT_NE(text.find(*c.ShownPart), std::wstring::npos)
          << "\"" << Utf8(*c.ShownPart) << "\" not in \"" << Utf8(text.substr(0, 200)) << "\"";
    }
    if (c.Shown) {
      EXPECT_EQ(Utf8(text), Utf8(*c.Shown));
    }
    if (c.ShownStart) {
      EXPECT_EQ(Utf8(text.substr(0, c.ShownStart->size())), Utf8(*c.ShownStart)) << "start";
    }
  }
  if (c.LineCount) {
    EXPECT_EQ(SendTo(parts.Editor, EM_GETLINECOUNT), *c.LineCount) << "lines";
  }
  if (c.TextLength) {
    EXPECT_EQ(static_cast<size_t>(SendTo(parts.Editor, WM_GETTEXTLENGTH)), *c.TextLength)
        << "text length";
  }

  CloseAndExpectExitCode(0);
  reader.reset();
  EXPECT_EQ(SnapshotOf(path).Describe(), before.Describe()) << "the document changed";
  if (c.Entry == Entry::File || c.Entry == Entry::FileHeldOpenForReading) {
    EXPECT_EQ(tests::DifferenceOf(ReadFileBytes(path), content), "the same")
        << "the document's bytes";
  }
}

std::function<ByteString()> Fixed(ByteString bytes) {
  return [bytes] { return bytes; };
}

// RTF in code page 932 with a font of its character set.
const ByteString kJapaneseRtfHead =
    "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 ";

std::vector<HostileCase> HostileCases() {
  constexpr size_t kFourMegabytes = 4 * 1024 * 1024;
  std::vector<HostileCase> cases = {
      // Nothing, or only a byte-order mark: an empty editor
      {.Name = "Empty", .Content = Fixed(""), .Box = Box::None, .Shown = L""},
      {.Name = "OnlyUtf16LeMark", .Content = Fixed(kUtf16LeMark), .Box = Box::None, .Shown = L""},
      {.Name = "OnlyUtf16BeMark", .Content = Fixed(kUtf16BeMark), .Box = Box::None, .Shown = L""},
      {.Name = "OnlyUtf8Mark", .Content = Fixed(kUtf8Mark), .Box = Box::None, .Shown = L""},
      // Broken plain text
      {.Name = "Utf16LeWithOddByteCount",
       .Content = Fixed(kUtf16LeMark + Utf16Le(L"odd length") + "A"),
       .ShownStart = L"odd length"},
      {.Name = "Utf16LeWithOddByteCountAcrossChunks",
       .Content = [] { return kUtf16LeMark + Utf16Le(std::wstring(5000, L'ü')) + "A"; },
       .ShownStart = std::wstring(5000, L'ü')},
      {.Name = "NulInsideText",
       .Content = Fixed(ByteString("before\0after", 12)),
       .ShownStart = L"before"},
      {.Name = "InvalidUtf8AfterMark",
       .Content =
           Fixed(kUtf8Mark +
                 "ok \xC3\x28 \xA0\xA1 \xE2\x28\xA1 \xF0\x28\x8C\xBC \xFF\xFE\xED\xA0\x80 end"),
       .ShownStart = L"ok "},
      {.Name = "FourMegabyteLineOfText",
       .Content = [] { return SingleLine(kFourMegabytes, false); },
       .LineCount = 1,
       .TextLength = kFourMegabytes},
      // Hostile RTF
      {.Name = "NulInsideRtf", .Content = Fixed(ByteString("{\\rtf1 before\0after}", 20))},
      {.Name = "FourMegabyteLineOfRtf",
       .Content = [] { return SingleLine(kFourMegabytes, true); },
       .LineCount = 1},
      {.Name = "GroupsNested100000Deep", .Content = [] { return DeeplyNestedRtf(100'000, true); }},
      {.Name = "GroupsNested100000DeepNeverClosed",
       .Content = [] { return DeeplyNestedRtf(100'000, false); }},
      {.Name = "ControlWordOf2000Letters",
       .Content = Fixed("{\\rtf1\\" + ByteString(2000, 'x') + " text}")},
      {.Name = "ParameterOf5000Digits",
       .Content = Fixed("{\\rtf1\\fs" + ByteString(5000, '9') + " text}")},
      {.Name = "FontNameOf5000Bytes",
       .Content = Fixed("{\\rtf1{\\fonttbl{\\f0 " + ByteString(5000, 'A') + ";}}\\f0 text}")},
      // Shapes that Wine's engine reads otherwise than a tokenizer would, and does not survive:
      // they load as what they say.
      {.Name = "FontNameSplitByTextSymbols",
       .Content = Fixed("{\\rtf1\\ansi {\\fonttbl{\\f0 " + Repeat(ByteString(500, 'A') + "\\:", 3) +
                        ";}}\\f0 x}"),
       .Box = Box::None,
       .Shown = L"x"},
      {.Name = "TextSymbolsInsideTheUnicodeSkip",
       .Content = Fixed("{\\rtf1\\ansi \\uc2" + Repeat("\\u1234\\:{x}", 40) + "}"),
       .Box = Box::None,
       .ShownStart =
           [] {
             std::wstring text;
             for (int i = 0; i < 40; ++i) text += L"\u04D2x";
             return text;
           }()},
      {.Name = "MoreCellsThanDefinitions",
       .Content = Fixed("{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000" +
                        Repeat("\\intbl c\\cell", 4) + "\\row}"),
       .Box = Box::None,
       .ShownPart = L"c\tc\tc"},
      {.Name = "RowEndRightBeforeParagraphEnd",
       .Content = Fixed("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par}"),
       .Box = Box::None,
       .ShownPart = L"a\tb"},
      // Tables out of step, each once a crash or a hang of RtfView: the rows are written in the
      // guard's own form and shown.
      {.Name = "NestedRowsOutOfStep",
       .Content = Fixed("{\\rtf1 \\itap1 nn\\nestcell \\itap2 n\\nestrow\\cell\\cellx3000\\row }"),
       .Box = Box::None,
       .ShownPart = L"nn"},
      {.Name = "ItapAfterTheDefinitions",
       .Content = Fixed("{\\rtf1\\trowd\\cellx1000\\itap1 a\\cell b\\cell c\\cell\\row}"),
       .Box = Box::None,
       .ShownPart = L"a\tb\tc"},
      {.Name = "EmptyDefinitionsAtLevelThree",
       .Content = Fixed("{\\rtf1\\cellx\\cellx\\itap3 \\nestcell\\nestrow\\cell \\cell \\cell}"),
       .Box = Box::None},
      {.Name = "RowEndCellAndUnicode",
       .Content = Fixed("{\\rtf1\\row\\cellx\\par\\cell\\u\\cell}"),
       .Box = Box::None},
      {.Name = "StyleSheetThenACellOfU65536",
       .Content = Fixed("{\\rtf{\\stylesheet{}}\\cellx29173 \\intbl {}{}\\cell \\u65536\\cell }"),
       .Box = Box::None},
      {.Name = "CellsAtLevelTwoWithoutARow",
       .Content = Fixed("{\\rtf1\\itap2\\cellx1000\\cell\\cell\\cell}"),
       .Box = Box::None},
      {.Name = "CellsAtLevelFive",
       .Content = Fixed("{\\rtf\\itap5\\cellx\\cell\\cell\\cell}"),
       .Box = Box::None},
      {.Name = "RowEndAtLevelThree",
       .Content = Fixed("{\\rtf1\\trowd\\cellx1500\\intbl one\\cell\\itap3 \\row}"),
       .Box = Box::None,
       .ShownPart = L"one"},
      {.Name = "UnicodeSkipBeforeACell",
       .Content = Fixed("{\\rtf1\\itap1\\cell\\u65 \\cell\\cellx}"),
       .Box = Box::None,
       .ShownPart = L"A"},
      {.Name = "NestedCellsAfterPard",
       .Content = Fixed("{\\rtf1\\itap1\\cell\\pard\\nestcell\\nestcell\\cellx}"),
       .Box = Box::None},
      {.Name = "RowEndAtLevelTwoThenANestedCell",
       .Content = Fixed("{\\rtf1\\itap1\\cell\\itap2\\row\\nestcell\\cellx5}"),
       .Box = Box::None},
      {.Name = "TextAtLevelTwoThenAParagraphEnd",
       .Content = Fixed("{\\rtf1\\cellx4\\intbl o\\cell t\\itap2\\par}"),
       .Box = Box::None,
       .ShownPart = L"t"},
      {.Name = "ObjectResultBeforeDefinitions",
       .Content = Fixed("{\\rtf1 \\trowd\\cellx1000 {\\object{\\result "
                        "r}}{\\cellx2000\\cellx3000}x\\intbl a\\cell b\\cell c\\cell\\row}"),
       .Box = Box::None,
       .ShownPart = L"a\tb\tc"},
      {.Name = "ColourTableWithoutItsSemicolon",
       .Content = Fixed("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell "
                        "b\\cell\\row{{\\colortbl\\red1}x;}\\par}"),
       .Box = Box::None,
       .ShownPart = L"a\tb"},
      // Rows five levels deep in a group that a destination in a \\bin payload cuts short (the
      // engine reads the payload as RTF, and skips the rest of the group from \\objdata on).
      {.Name = "NestedRowsInAGroupCutShortByADestination",
       .Content = Fixed(
           "{\\rtf1\\ansi{\\upr{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\intbl\\itap1 n\\nestcell "
           "n\\nestcell {\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}{\\nonesttables "
           "\\par}\\pard\\intbl\\itap2 n\\nestcell n\\nestcell "
           "{\\*\\nesttableprops\\trowd\\cellx500"
           "\\cellx1000\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap4 n\\nestcell \\pard"
           "\\intbl\\itap5 n\\nestcell \\bin8 \\objdata n\\nestcell n\\nestcell "
           "{\\*\\nesttableprops"
           "\\trowd\\cellx500\\cellx1000\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell"
           "\\trowd\\cellx3000\\row }{\\upr{text}{\\*\\ud{\\uc0\\u26085 }}}\\par end}"),
       .Box = Box::None,
       .ShownPart = L"end"},
      // A row end in a group that begins with \\* and a space: the engine skips the group.
      {.Name = "RowEndInAGroupSkippedAfterStar",
       .Content = Fixed("{\\rtf1\\intbl\\nestcell n\\nestcell {\\* \\row \\ltrrow}x}"),
       .Box = Box::None,
       .ShownPart = L"x"},
      // A nested row ended 31 groups deep: the row end's own group would pass the engine's 32.
      {.Name = "NestedRowEndAtTheGroupLimit",
       .Content =
           Fixed("{\\rtf1\\ansi\\pard\\intbl\\itap1 outer a\\cell\\pard\\intbl\\itap2 middle"
                 "\\nestcell" +
                 Repeat("{", 30) + "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}" +
                 Repeat("}", 30) +
                 "{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell\\trowd\\cellx3000"
                 "\\cellx6000\\row\\pard after\\par}"),
       .Box = Box::None,
       .ShownPart = L"after"},
      // Pictures whose headers ask for more than their data holds (GDI reads past the buffer, a
      // crash of the bare engine): left out, the text around them shown.
      {.Name = "BitmapHeaderWithoutPixels",
       .Content = Fixed(
           "{\\rtf1 a{\\pict\\dibitmap0\\picw1500\\pich1500 "
           "28000000dc050000dc05000001002000000000000000000000000000000000000000000000000000}b}"),
       .Box = Box::None,
       .Shown = L"ab"},
      {.Name = "MetafileStretchDibitsWithoutBits",
       .Content = Fixed("{\\rtf1 a{\\pict\\wmetafile8\\picw4000\\pich4000 "
                        "0100090000032e000000000000000000000022000000430f2000cc00000000000000000000"
                        "00000000000000000028000000a00f0000a00f000001002000000000000000000000000000"
                        "000000000000000000000000030000000000}b}"),
       .Box = Box::None,
       .Shown = L"ab"},
      // Documents that the engine would take minutes to lay out, or could not itemise: a failed
      // load, made at run time.
      {.Name = "OneLineOf200000Runs",
       .Content = [] { return "{\\rtf1 " + Repeat("a1", 100'000) + "}"; },
       .Shown = L""},
      {.Name = "OneLineOf100000BoldSwitches",
       .Content = [] { return "{\\rtf1 " + Repeat("\\b a\\b0 a", 100'000) + "}"; },
       .Shown = L""},
      {.Name = "OneLineOf100000Tabs",
       .Content = [] { return ByteString(100'000, '\t'); },
       .Shown = L""},
      {.Name = "HundredTenMegabytesOfNulBytes",
       .Content = [] { return "hello " + ByteString(110'000'000, '\0'); },
       .Shown = L""},
      {.Name = "HundredTenMegabytesOfNulBytesInRtf",
       .Content = [] { return "{\\rtf1 hello " + ByteString(110'000'000, '\0') + "}"; },
       .Shown = L""},
      // Shapes that no rewriting keeps: shown as text.
      {.Name = "LongTextInATableCell",
       .Content = Fixed("{\\rtf1\\ansi \\trowd\\cellx1000\\intbl " + ByteString(40'000, 'x') +
                        "\\cell\\row}"),
       .Box = Box::None,
       .ShownStart = L"{\\rtf1\\ansi \\trowd"},
      // Embedded objects, pictures and fields
      {.Name = "EmbeddedObject",
       .Content = Fixed("{\\rtf1 before {\\object\\objemb{\\*\\objclass Package}\\objw100\\objh100"
                        "{\\*\\objdata 0105000002000000080000005061636b61676500000000000000000"
                        "0ffffffff0000ffffffffffffffff}{\\result shown result}} after}")},
      {.Name = "PictureTruncatedPng",
       .Content = Fixed("{\\rtf1 a{\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 "
                        "89504e470d0a1a0a0000000d49484452ffffffffffffffff0806000000}b}")},
      {.Name = "PictureHugeMetafile",
       .Content = Fixed("{\\rtf1 a{\\pict\\wmetafile8\\picw30000\\pich30000\\picwgoal30000"
                        "\\pichgoal30000 010009000003ffffff7f0000ffffffff0000}b}")},
      {.Name = "PictureHugeBitmap",
       .Content = Fixed("{\\rtf1 a{\\pict\\dibitmap0\\picw99999\\pich99999 "
                        "28000000ffff0000ffff000001001800000000000000000000000000}b}")},
      {.Name = "PictureBrokenEnhancedMetafile",
       .Content = Fixed("{\\rtf1 a{\\pict\\emfblip\\picw100\\pich100 "
                        "0100000084000000ffffffffffffffff20454d46}b}")},
      {.Name = "Fields",
       .Content =
           Fixed("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/\"}"
                 "{\\fldrslt link}} and {\\field{\\*\\fldinst INCLUDEPICTURE "
                 "\"Z:\\\\\\\\nowhere\\\\\\\\missing.png\" \\\\d}{\\fldrslt picture}} end}")},
      // Ordinary documents that must load as the engine loads them (an earlier memory budget
      // refused the large ones, an earlier guard the small ones)
      {.Name = "JapaneseRtfOfFiveMegabytes",
       .Content =
           [] {
             return kJapaneseRtfHead +
                    Repeat(Repeat("\\'82\\'a0", 10) + "\r\n", 5 * (1 << 20) / 82) + "}";
           },
       .Box = Box::None,
       .ShownStart = L"ああああああああああ",
       .TextLength = 639'370},
      {.Name = "JapaneseRtfOfSixMegabytesOnOneLine",
       .Content = [] { return kJapaneseRtfHead + Repeat("\\'82\\'a0", 6 * (1 << 20) / 8) + "}"; },
       .Box = Box::None,
       .ShownStart = L"ああああああああああ",
       .LineCount = 1,
       .TextLength = 786'432},
      {.Name = "EscapedBackslashes",
       .Content = [] { return "{\\rtf1\\ansi " + Repeat("\\\\", 750'000) + "}"; },
       .Box = Box::None,
       .ShownStart = std::wstring(100, L'\\'),
       .LineCount = 1,
       .TextLength = 750'000},
      {.Name = "OneAndAHalfMillionEmptyLines",
       .Content = [] { return ByteString(1'500'000, '\n'); },
       .Box = Box::None,
       .LineCount = 1'500'001,
       .TextLength = 3'000'000},
      // The memory budget: the free address space less a sixteenth of it (at least 64 MB). The
      // large-address-aware program under Wine 8.0 has about 4070 MB free when it loads, which
      // admits between 2,366,000 and 2,372,000 empty lines (1690 bytes each; a bare control
      // loaded 2.35 million and crashed on 2.5 million). A margin of 64 MB alone (the least of
      // the two, or a sixty-fourth) would admit 2.48 million.
      {.Name = "EmptyLinesJustUnderTheBudget",
       .Content = [] { return ByteString(2'340'000, '\n'); },
       .Box = Box::None,
       .LineCount = 2'340'001},
      {.Name = "EmptyLinesPastTheBudget",
       .Content = [] { return ByteString(2'450'000, '\n'); },
       .Box = Box::ReadFailure,
       .Shown = L""},
      // Lines of 30 letters, estimated 3250 bytes a line (26 a character, 1690 a paragraph, 780
      // a run): 3 % past the budget, though 20 bytes a character would put them 3 % under it.
      {.Name = "ShortLinesPastTheBudget",
       .Content = [] { return Repeat(ByteString(30, 'a') + "\n", 1'270'000); },
       .Box = Box::ReadFailure,
       .Shown = L""},
      {.Name = "BracesAfterTheClosingBrace",
       .Content = Fixed("{\\rtf1\\ansi hello}" + ByteString(40, '{')),
       .Box = Box::None,
       .Shown = L"hello"},
      {.Name = "ControlWordAfterTheClosingBrace",
       .Content = Fixed("{\\rtf1\\ansi hello}\r\n\\" + ByteString(40, 'a') + " "),
       .Box = Box::None,
       .Shown = L"hello"},
      {.Name = "ParameterBeyondThirtyTwoBits",
       .Content = Fixed("{\\rtf1 {\\b bold} \\fs12345678901 tail}"),
       .Box = Box::None,
       .Shown = L"bold tail"},
      {.Name = "ControlWordOfThirtyThreeLetters",
       .Content = Fixed("{\\rtf1 {\\b bold} \\" + ByteString(33, 'a') + " tail}"),
       .Box = Box::None,
       .Shown = L"bold tail"},
      {.Name = "HeldOpenForReadingByAnotherProgram",
       .Entry = Entry::FileHeldOpenForReading,
       .Content = Fixed("{\\rtf1 Held open for reading.}"),
       .Box = Box::None,
       .Shown = L"Held open for reading."},
      // Not a file at all
      {.Name = "Directory", .Entry = Entry::Directory, .Box = Box::OpenFailure, .Shown = L""},
      {.Name = "SymbolicLinkToNothing",
       .Entry = Entry::DanglingLink,
       .Box = Box::OpenFailure,
       .Shown = L""},
  };
  for (unsigned seed = 1; seed <= 4; ++seed)
    cases.push_back({.Name = "RandomBytesAfterHeaderSeed" + std::to_string(seed),
                     .Content = [seed] { return RandomAfterRtfHeader(seed, 8192); }});
  for (size_t cut : StructuralCuts(SmallRtf()))
    cases.push_back({.Name = "RtfCutAt" + std::to_string(cut),
                     .Content = [cut] { return SmallRtf().substr(0, cut); }});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Document, HostileDocumentTest, testing::ValuesIn(HostileCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                           return info.param.Name;
                         });

}  // namespace
}  // namespace e2e
