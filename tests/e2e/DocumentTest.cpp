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
const ByteString kAnsi = "ANSI text: \x93\xFA\x96\x7B \x82\xA0 end";

// Double-byte characters across every 4096-byte boundary, after an odd start.
ByteString AnsiAcrossChunks() {
  ByteString out = "x";
  while (out.size() < 3 * 4096) out += "\x82\xA0";
  return out;
}

ByteString WideLines() {
  ByteString out;
  for (int line = 0; line < 3; ++line) {
    if (line) out += "\r\n";
    out += "line " + std::to_string(line) + ": " + std::string(400, 'w');
  }
  return out;
}

ByteString TallLines() {
  ByteString out;
  for (int line = 0; line < 200; ++line) out += "line " + std::to_string(line) + "\r\n";
  out += "last";
  return out;
}

struct DocumentCase {
  const char* Name;
  std::function<ByteString()> Content;
  std::function<std::wstring()> Shown;  // the editor's text, line breaks as LF
  const wchar_t* BoldRun = nullptr;     // a run that must be bold
  const wchar_t* PlainRun = nullptr;    // and one that must not
  int LineCount = 0;                    // 0: not checked
  bool HorizontalEnabled = false;
  bool VerticalEnabled = false;
};

// Failures name the row.
void PrintTo(const DocumentCase& c, std::ostream* out) {
  *out << c.Name;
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
  WriteDocument(c.Content());
  Start();
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Editor);

  const std::wstring text = EditorText(parts.Editor);
  EXPECT_EQ(Utf8(text), Utf8(c.Shown()));
  if (c.BoldRun) ExpectBold(parts.Editor, text, c.BoldRun, true);
  if (c.PlainRun) ExpectBold(parts.Editor, text, c.PlainRun, false);
  if (c.LineCount) {
    EXPECT_EQ(SendTo(parts.Editor, EM_GETLINECOUNT), c.LineCount) << "lines";
  }

  const ScrollBars bars = ReadScrollBars(Program().Process(), parts.Editor);
  const auto expected = [](bool enabled) { return enabled ? "shown, enabled" : "shown, disabled"; };
  EXPECT_EQ(Describe(bars.Horizontal), expected(c.HorizontalEnabled)) << "horizontal scroll bar";
  EXPECT_EQ(Describe(bars.Vertical), expected(c.VerticalEnabled)) << "vertical scroll bar";

  CloseAndExpectExitCode(0);
}

std::function<ByteString()> Fixed(ByteString bytes) {
  return [bytes] { return bytes; };
}
std::function<std::wstring()> Shows(std::wstring text) {
  return [text] { return text; };
}

INSTANTIATE_TEST_SUITE_P(
    Document, DocumentTest,
    testing::Values(
        // RTF
        DocumentCase{.Name = "RtfWithBoldRun",
                     .Content = Fixed("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\f0 "
                                      "Plain start {\\b bold run} plain end}"),
                     .Shown = Shows(L"Plain start bold run plain end"),
                     .BoldRun = L"bold run",
                     .PlainRun = L"Plain start",
                     .LineCount = 1},
        // Plain text with each byte-order mark: decoded by it, the mark never shown
        DocumentCase{.Name = "Utf8WithMark",
                     .Content = [] { return kUtf8Mark + Utf8(kSample); },
                     .Shown = Shows(kSampleShown),
                     .LineCount = 2},
        DocumentCase{.Name = "Utf16LeWithMark",
                     .Content = [] { return kUtf16LeMark + Utf16Le(kSample); },
                     .Shown = Shows(kSampleShown),
                     .LineCount = 2},
        DocumentCase{.Name = "Utf16BeWithMark",
                     .Content = [] { return kUtf16BeMark + Utf16Be(kSample); },
                     .Shown = Shows(kSampleShown),
                     .LineCount = 2},
        // Plain text without a mark: the ANSI code page
        DocumentCase{.Name = "AnsiWithoutMark",
                     .Content = Fixed(kAnsi),
                     .Shown = [] { return FromAnsi(kAnsi); },
                     .LineCount = 1},
        DocumentCase{.Name = "AnsiDoubleByteCharactersAcrossChunks",
                     .Content = AnsiAcrossChunks,
                     .Shown = [] { return FromAnsi(AnsiAcrossChunks()); },
                     .LineCount = 1,
                     .HorizontalEnabled = true},
        // The name says RTF, the content does not: the content decides
        DocumentCase{.Name = "PlainTextNamedRtf",
                     .Content = Fixed("Just plain text,\r\nnot RTF at all."),
                     .Shown = Shows(L"Just plain text,\nnot RTF at all."),
                     .LineCount = 2},
        // No word wrap: long lines stay whole and scroll horizontally
        DocumentCase{.Name = "LinesWiderThanTheWindow",
                     .Content = WideLines,
                     .Shown = [] { return WithLfBreaks(FromAnsi(WideLines())); },
                     .LineCount = 3,
                     .HorizontalEnabled = true},
        DocumentCase{.Name = "LinesTallerThanTheWindow",
                     .Content = TallLines,
                     .Shown = [] { return WithLfBreaks(FromAnsi(TallLines())); },
                     .LineCount = 201,
                     .VerticalEnabled = true}),
    [](const testing::TestParamInfo<DocumentCase>& info) { return std::string(info.param.Name); });

using WorkingDirectoryTest = ProgramTest;

TEST_F(WorkingDirectoryTest, ItsDocumentWinsOverTheOneBesideTheExecutable) {
  WorkDirectory& exeDir = NewDirectory(L"exe-dir");
  exeDir.CopyFileIn(ProgramPath(), L"RtfView.exe");
  exeDir.WriteFile(kDocumentName, "{\\rtf1 Beside the executable.}");
  WriteDocument("{\\rtf1 In the working directory.}");

  Start({.Executable = exeDir.PathOf(L"RtfView.exe")});
  const MainWindowParts parts = WaitForParts();
  ASSERT_TRUE(parts.Editor);
  EXPECT_EQ(Utf8(EditorText(parts.Editor)), "In the working directory.");
  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
