// Documents that load: RTF shown formatted, plain text decoded by its byte-order mark (never
// shown) or in the ANSI code page, lines never wrapped, scroll bars always shown and enabled only
// when the content needs them. Also: the working directory's document wins over the one beside
// the executable.
#include <functional>

#include <gtest/gtest.h>

#include "Encodings.h"
#include "Paths.h"
#include "ProgramTest.h"
#include "RemoteEditor.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

const std::wstring kSample = L"Grüße, 日本語のテキスト ✓\r\nsecond line";
const std::wstring kSampleShown = L"Grüße, 日本語のテキスト ✓\nsecond line";

// "\x93\xFA\x96\x7B" is 日本 in code page 932, and four characters in 1252: valid in both.
const Bytes kAnsi = "ANSI text: \x93\xFA\x96\x7B \x82\xA0 end";

// Double-byte characters across every 4096-byte boundary, after an odd start.
Bytes AnsiAcrossChunks() {
  Bytes out = "x";
  while (out.size() < 3 * 4096) out += "\x82\xA0";
  return out;
}

Bytes WideLines() {
  Bytes out;
  for (int line = 0; line < 3; ++line) {
    if (line) out += "\r\n";
    out += "line " + std::to_string(line) + ": " + std::string(400, 'w');
  }
  return out;
}

Bytes TallLines() {
  Bytes out;
  for (int line = 0; line < 200; ++line) out += "line " + std::to_string(line) + "\r\n";
  out += "last";
  return out;
}

struct DocumentCase {
  const char* name;
  std::function<Bytes()> content;
  std::function<std::wstring()> shown;  // the editor's text, line breaks as LF
  const wchar_t* boldRun = nullptr;     // a run that must be bold
  const wchar_t* plainRun = nullptr;    // and one that must not
  int lineCount = 0;                    // 0: not checked
  bool horizontalEnabled = false;
  bool verticalEnabled = false;
};

// Failures name the row.
void PrintTo(const DocumentCase& c, std::ostream* out) {
  *out << c.name;
}

class DocumentTest : public ProgramTest, public testing::WithParamInterface<DocumentCase> {
 protected:
  void ExpectBold(HWND editor, const std::wstring& text, const wchar_t* run, bool bold) {
    const size_t at = text.find(run);
    ASSERT_NE(at, std::wstring::npos) << "no \"" << Utf8(run) << "\" in the text";
    const int start = static_cast<int>(at);
    const int end = start + static_cast<int>(wcslen(run));
    const CHARFORMAT2W format = SelectionFormat(Program().Process(), editor, start, end);
    EXPECT_TRUE(format.dwMask & CFM_BOLD) << "\"" << Utf8(run) << "\" is partly bold";
    EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, bold)
        << "\"" << Utf8(run) << "\": got " << ((format.dwEffects & CFE_BOLD) ? "bold" : "not bold")
        << ", expected " << (bold ? "bold" : "not bold");
  }
};

TEST_P(DocumentTest, IsShownAsItsFormatSays) {
  const DocumentCase& c = GetParam();
  WriteDocument(c.content());
  Start();
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.editor);

  const std::wstring text = EditorText(parts.editor);
  EXPECT_EQ(Utf8(text), Utf8(c.shown()));
  if (c.boldRun) ExpectBold(parts.editor, text, c.boldRun, true);
  if (c.plainRun) ExpectBold(parts.editor, text, c.plainRun, false);
  if (c.lineCount) {
    EXPECT_EQ(SendTo(parts.editor, EM_GETLINECOUNT), c.lineCount) << "lines";
  }

  const ScrollBars bars = ReadScrollBars(Program().Process(), parts.editor);
  const auto expected = [](bool enabled) { return enabled ? "shown, enabled" : "shown, disabled"; };
  EXPECT_EQ(Describe(bars.horizontal), expected(c.horizontalEnabled)) << "horizontal scroll bar";
  EXPECT_EQ(Describe(bars.vertical), expected(c.verticalEnabled)) << "vertical scroll bar";

  CloseAndExpectExitCode(0);
}

std::function<Bytes()> Fixed(Bytes bytes) {
  return [bytes] { return bytes; };
}
std::function<std::wstring()> Shows(std::wstring text) {
  return [text] { return text; };
}

INSTANTIATE_TEST_SUITE_P(
    Document, DocumentTest,
    testing::Values(
        // RTF
        DocumentCase{.name = "RtfWithBoldRun",
                     .content = Fixed("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0 "
                                      "Plain start {\\b bold run} plain end}"),
                     .shown = Shows(L"Plain start bold run plain end"),
                     .boldRun = L"bold run",
                     .plainRun = L"Plain start",
                     .lineCount = 1},
        // Plain text with each byte-order mark: decoded by it, the mark never shown
        DocumentCase{.name = "Utf8WithMark",
                     .content = [] { return kUtf8Mark + Utf8(kSample); },
                     .shown = Shows(kSampleShown),
                     .lineCount = 2},
        DocumentCase{.name = "Utf16LeWithMark",
                     .content = [] { return kUtf16LeMark + Utf16Le(kSample); },
                     .shown = Shows(kSampleShown),
                     .lineCount = 2},
        DocumentCase{.name = "Utf16BeWithMark",
                     .content = [] { return kUtf16BeMark + Utf16Be(kSample); },
                     .shown = Shows(kSampleShown),
                     .lineCount = 2},
        // Plain text without a mark: the ANSI code page
        DocumentCase{.name = "AnsiWithoutMark",
                     .content = Fixed(kAnsi),
                     .shown = [] { return FromAnsi(kAnsi); },
                     .lineCount = 1},
        DocumentCase{.name = "AnsiDoubleByteCharactersAcrossChunks",
                     .content = AnsiAcrossChunks,
                     .shown = [] { return FromAnsi(AnsiAcrossChunks()); },
                     .lineCount = 1,
                     .horizontalEnabled = true},
        // The name says RTF, the content does not: the content decides
        DocumentCase{.name = "PlainTextNamedRtf",
                     .content = Fixed("Just plain text,\r\nnot RTF at all."),
                     .shown = Shows(L"Just plain text,\nnot RTF at all."),
                     .lineCount = 2},
        // No word wrap: long lines stay whole and scroll horizontally
        DocumentCase{.name = "LinesWiderThanTheWindow",
                     .content = WideLines,
                     .shown = [] { return WithLfBreaks(FromAnsi(WideLines())); },
                     .lineCount = 3,
                     .horizontalEnabled = true},
        DocumentCase{.name = "LinesTallerThanTheWindow",
                     .content = TallLines,
                     .shown = [] { return WithLfBreaks(FromAnsi(TallLines())); },
                     .lineCount = 201,
                     .verticalEnabled = true}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.name); });

using WorkingDirectoryTest = ProgramTest;

TEST_F(WorkingDirectoryTest, ItsDocumentWinsOverTheOneBesideTheExecutable) {
  WorkDirectory& exeDir = NewDirectory(L"exe-dir");
  exeDir.CopyFileIn(ProgramPath(), L"RtfView.exe");
  exeDir.WriteFile(kDocumentName, "{\\rtf1 Beside the executable.}");
  WriteDocument("{\\rtf1 In the working directory.}");

  Start({.executable = exeDir.PathOf(L"RtfView.exe")});
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.editor);
  EXPECT_EQ(Utf8(EditorText(parts.editor)), "In the working directory.");
  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
