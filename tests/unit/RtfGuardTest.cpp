// The RTF guard: documents at and beyond each limit, whole and split into chunks at every
// boundary (or at seeded random ones for long documents), with the same verdict each way; and
// documents at the limits streamed into a real rich-edit control through the guard.
#include "RtfGuard.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "EnumName.h"
#include "Repeat.h"
#include "RichEditEngine.h"
#include "RichEditFixture.h"
#include "RichEditStreamIn.h"
#include "RtfControlWords.h"
#include "RtfPictureCheck.h"
#include "Streams.h"
#include "TestPlatform.h"

namespace vcl {
// Failures name the verdict.
void PrintTo(TRtfViolation violation, std::ostream* out) {
  static const tests::TNamed<TRtfViolation> kNames[] = {
      {TRtfViolation::None, "accepted"},
      {TRtfViolation::ControlWordTooLong, "ControlWordTooLong"},
      {TRtfViolation::ParameterTooLong, "ParameterTooLong"},
      {TRtfViolation::GroupsTooDeep, "GroupsTooDeep"},
      {TRtfViolation::NameTooLong, "NameTooLong"},
      {TRtfViolation::TableMalformed, "TableMalformed"},
      {TRtfViolation::TableNestingTooDeep, "TableNestingTooDeep"},
      {TRtfViolation::CellTextTooLong, "CellTextTooLong"},
      {TRtfViolation::BrokenHexEscape, "BrokenHexEscape"},
  };
  *out << tests::EnumName(violation, kNames);
}
}  // namespace vcl

namespace {

using tests::Repeat;
using vcl::TRtfLimits;
using vcl::TRtfViolation;

// levels groups opened with open, inner in the deepest, all closed again.
std::string Nest(size_t levels, std::string_view open, std::string_view inner) {
  return Repeat(open, levels) + std::string(inner) + Repeat("}", levels);
}

// A document: its own group around body.
std::string Doc(std::string_view body) {
  return "{\\rtf1\\ansi " + std::string(body) + "}";
}

std::string FontTable(std::string_view entries) {
  return "{\\fonttbl" + std::string(entries) + "}";
}
std::string StyleSheet(std::string_view entries) {
  return "{\\stylesheet" + std::string(entries) + "}";
}

struct TVerdict {
  TRtfViolation Violation = TRtfViolation::None;
  uint32_t Rewrites = 0;
  std::string Canonical;   // what the engine is given; empty when refused
  bool Consistent = true;  // Accept agreed with Violation() and stayed false once false
};

// The guard's reading of the document cut at the given offsets (ascending, inside the document).
TVerdict VerdictOf(const TRtfLimits& limits, std::string_view document,
                   const std::vector<size_t>& cuts) {
  vcl::TRtfGuard guard(limits);
  TVerdict verdict;
  bool refused = false;
  size_t start = 0;
  const auto check = [&](bool accepted) {
    if (refused && accepted) verdict.Consistent = false;
    refused = refused || !accepted;
    if (accepted != (guard.Violation() == TRtfViolation::None)) verdict.Consistent = false;
  };
  const auto feed = [&](size_t end) {
    std::string out;
    check(guard.Accept({reinterpret_cast<const uint8_t*>(document.data()) + start, end - start},
                       out));
    verdict.Canonical += out;
    start = end;
  };
  for (const size_t cut : cuts) feed(cut);
  feed(document.size());
  std::string out;
  check(guard.Finish(out));
  verdict.Canonical += out;
  // A chunk after the refusal is refused too.
  if (refused) feed(document.size());
  verdict.Violation = guard.Violation();
  verdict.Rewrites = guard.Rewrites();
  if (refused) verdict.Canonical.clear();
  return verdict;
}

// The rewrite bits by name, for failure messages.
std::string RewritesOf(uint32_t bits) {
  static const std::pair<uint32_t, const char*> kNames[] = {
      {vcl::kRewroteTextSymbol, "text symbol"},
      {vcl::kRewroteNulByte, "NUL"},
      {vcl::kRewroteLongWord, "long word"},
      {vcl::kRewroteLongParameter, "long parameter"},
      {vcl::kRewroteName, "name"},
      {vcl::kRewroteHeaderTable, "header table"},
      {vcl::kRewroteCells, "cells"},
      {vcl::kRewroteUnicode, "unicode"},
  };
  std::string names;
  for (const auto& [bit, name] : kNames)
    if (bits & bit) names += std::string(names.empty() ? "" : ", ") + name;
  return names.empty() ? "none" : names;
}

struct TGuardCase {
  const char* Name;
  std::string Document;
  TRtfViolation Expected;
  uint32_t Rewrites = 0;  // what the canonical form changes
};

// Every row whole; split in two at every offset, when short enough; one byte at a time; and in
// seeded random chunks. Each way must give the row's verdict, its rewrites, and the same form for
// the engine as the whole document gives. Every row is checked, and a row that fails is reported
// for the first split that shows it.
void ExpectVerdicts(const TRtfLimits& limits, const std::vector<TGuardCase>& cases) {
  std::mt19937 random(20240611);
  for (const TGuardCase& c : cases) {
    const std::string_view doc = c.Document;
    std::vector<std::pair<std::string, std::vector<size_t>>> splits;
    splits.push_back({"whole", {}});
    if (doc.size() <= 6000)
      for (size_t cut = 1; cut < doc.size(); ++cut)
        splits.push_back({"split at " + std::to_string(cut), {cut}});
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < doc.size(); ++cut) everyByte.push_back(cut);
    splits.push_back({"one byte at a time", everyByte});
    for (int round = 0; round < 20; ++round) {
      std::vector<size_t> cuts;
      std::uniform_int_distribution<size_t> step(1, 700);
      for (size_t cut = step(random); cut < doc.size(); cut += step(random)) cuts.push_back(cut);
      splits.push_back({"random chunks, round " + std::to_string(round), cuts});
    }
    const TVerdict whole = VerdictOf(limits, doc, {});
    for (const auto& [how, cuts] : splits) {
      const TVerdict got = VerdictOf(limits, doc, cuts);
      EXPECT_EQ(got.Violation, c.Expected) << c.Name << ", " << how;
      EXPECT_EQ(RewritesOf(got.Rewrites), RewritesOf(c.Rewrites)) << c.Name << ", " << how;
      EXPECT_TRUE(got.Consistent) << c.Name << ", " << how
                                  << ": Accept disagreed with Violation() or took a chunk back";
      EXPECT_EQ(got.Canonical, whole.Canonical) << c.Name << ", " << how << ": another form";
      if (got.Violation != c.Expected || got.Rewrites != c.Rewrites || !got.Consistent ||
          got.Canonical != whole.Canonical)
        break;
    }
  }
}

// ---- documents shaped like those that real programs write (our own, small) ----

const std::string kWordPadLike =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
    "Calibri;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Plain, \\b bold\\b0 , \\i italic\\i0 .\\par\r\n"
    "\\cf1\\f1 Red \\u8364? euro, tab\\tab and \\'e9t\\'e9\\cf0\\f0\\par\r\n}\r\n";

const std::string kWordLike =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31506"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times New "
    "Roman;}\r\n{\\f1\\fbidi \\fswiss\\fcharset0\\fprq2 Arial{\\*\\falt Helvetica};}\r\n"
    "{\\flomajor\\f31500\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times "
    "New Roman;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
    "{\\*\\defchp \\f31506\\fs22 }{\\*\\defpap \\ql \\li0\\ri0\\sa200\\sl276\\slmult1 }"
    "\\noqfpromote {\\stylesheet{\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault"
    "\\itap0 \\rtlch\\fcs1 \\af31507\\afs22 \r\n\\ltrch\\fcs0 \\f31506\\fs22\\lang2057 \\snext0 "
    "\\sqformat \\spriority0 Normal;}{\\s1\\ql \\keepn\\outlinelevel0 \\b\\fs28 \\sbasedon0 "
    "\\snext0 \\slink15 \\sqformat \\spriority9 heading 1,h1,Head One;}{\\*\\cs10 \\additive "
    "\\ssemihidden \\sunhideused \\spriority1 Default Paragraph Font;}\r\n{\\*\\ts11\\tsrowd"
    "\\trftsWidthB3\\trpaddl108\\trpaddr108\\trpaddfl3\\tblind0\\tblindtype3\\tsvertalt\\tsbrdrt"
    "\\tsbrdrl \\ql \\li0\\ri0 \\snext11 \\ssemihidden \\sunhideused Normal Table;}"
    "{\\*\\cs15 \\additive \\rtlch\\fcs1 \\ab\\af0 \\ltrch\\fcs0 \\b \\sbasedon10 \\slink1 "
    "\\slocked Heading 1 Char;}}\r\n"
    "{\\*\\rsidtbl \\rsid1705498\\rsid2586437}{\\info{\\title A title}{\\author An "
    "Author}{\\creatim\\yr2021\\mo3\\dy4\\hr5\\min6}{\\nofpages1}}"
    "{\\*\\latentstyles\\lsdstimax267\\lsdlockeddef0{\\lsdlockedexcept \\lsdqformat1 "
    "\\lsdpriority0 "
    "\\lsdlocked0 Normal;\\lsdqformat1 \\lsdpriority9 \\lsdlocked0 heading 1;}}\r\n"
    "\\pard\\plain \\s1\\keepn {\\rtlch\\fcs1 \\ab \\ltrch\\fcs0 \\b Heading\\par }\r\n"
    "\\pard\\plain \\ql {\\field{\\*\\fldinst {HYPERLINK \"http://example.invalid/\" }}"
    "{\\fldrslt {\\ul\\cf2 a link}}}\\par\r\n"
    "\\trowd \\irow0\\irowband0\\trgaph108\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell"
    "\\row \\pard\\intbl\\itap2 inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
    "{\\nonesttables \\par}outer\\cell\\row\\pard "
    "{\\*\\shppict{\\pict\\picw10\\pich10\\picwgoal150\\pichgoal150\\pngblip 89504e470d0a1a0a}}"
    "{\\nonshppict{\\pict\\wmetafile8\\picw10\\pich10 0100090000}}\\par}";

// Face names in code page 932, written as \'hh; the text as \u with two fallback bytes.
const std::string kJapanese =
    "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\froman\\fprq1"
    "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}{\\f1\\fnil\\fcharset128 "
    "\\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
    "\\uc2\\pard\\f0\\fs20\\lang1041 \\u26085\\'93\\'fa\\u26412\\'96\\'7b{\\f1 \\u35486\\'8c\\'ea}"
    "\\par}";

// A font table without entry groups, as some Mac programs write it.
const std::string kFlatFontTable =
    "{\\rtf1\\ansi\\ansicpg1252\\cocoartf2580{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;"
    "\\f1\\fnil\\fcharset0 Menlo-Regular;}\r\n{\\colortbl;\\red255\\green255\\blue255;}"
    "\\paperw11900\\paperh16840\\vieww11520\\viewh8400\\viewkind0\r\n"
    "\\pard\\tx566\\tx1133\\pardirnatural\\f0\\fs24 \\cf0 First line\\\r\nSecond line}";

// ---- the tables of cases ----

// Wine's engine's limits, one TEST for each of them.

// Group depth, the document's own group counting 1: the engine's stack holds 32.
TEST(RtfGuardWineLimits, GroupDepth) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"depth 32", Doc(Nest(31, "{", "x")), TRtfViolation::None},
          {"depth 33", Doc(Nest(32, "{", "x")), TRtfViolation::GroupsTooDeep},
          {"depth 100000", Doc(Nest(99999, "{", "x")), TRtfViolation::GroupsTooDeep},
          {"depth 33 inside an unknown destination",
           Doc("{\\*\\unknown " + Nest(31, "{", "x") + "}"), TRtfViolation::GroupsTooDeep},
          {"depth 32 twice in a row", Doc(Nest(31, "{", "x") + Nest(31, "{", "y")),
           TRtfViolation::None},
      });
}

// The engine stops at the closing brace of the document's outermost group.
TEST(RtfGuardWineLimits, TheDocumentEndsAtItsOutermostBrace) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"groups after the document's end not read", Doc("x") + Nest(40, "{", "y"),
           TRtfViolation::None},
          {"braces after the document's end not read", "{\\rtf1\\ansi hello}" + Repeat("{", 40),
           TRtfViolation::None},
          {"a long control word after the document's end not read",
           "{\\rtf1\\ansi hello}\r\n\\" + Repeat("a", 5000) + " ", TRtfViolation::None},
          {"a long font name after the document's end not read",
           Doc("x") + FontTable("{\\f0 " + Repeat("A", 5000) + ";}"), TRtfViolation::None},
      });
}

// A group right after \uN, inside the \ucN skip, counts twice and closes once.
TEST(RtfGuardWineLimits, GroupsInsideTheUnicodeSkip) {
  ExpectVerdicts(vcl::WineRichEditLimits(),
                 {
                     {"30 groups right after \\u", Doc(Repeat("\\u1234{x}", 30)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"31 groups right after \\u", Doc(Repeat("\\u1234{x}", 31)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"fallback character ends the skip", Doc(Repeat("\\u1234?{x}", 40)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"\\uc0 skips nothing", Doc("\\uc0 " + Repeat("\\u1234{x}", 40)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"control word ends the skip", Doc(Repeat("\\u1234\\b{x}", 40)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"CR LF are not characters for the skip", Doc(Repeat("\\u1234\r\n{x}", 31)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"\\uc2, one character skipped", Doc("\\uc2 " + Repeat("\\u1234 a{x}", 31)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"\\uc2, two characters skipped", Doc("\\uc2 " + Repeat("\\u1234 ab{x}", 40)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"\\uc0 ends with its group", Doc("{\\uc0 x}" + Repeat("\\u1234{x}", 31)),
                      TRtfViolation::None, vcl::kRewroteUnicode},
                     {"\\u nested 15 deep", Doc(Nest(15, "\\u1234{", "x")), TRtfViolation::None,
                      vcl::kRewroteUnicode},
                     {"\\u nested 16 deep", Doc(Nest(16, "\\u1234{", "x")), TRtfViolation::None,
                      vcl::kRewroteUnicode},
                 });
}

// The engine reads a \bin payload as RTF.
TEST(RtfGuardWineLimits, BinaryPayloadsReadAsRtf) {
  ExpectVerdicts(vcl::WineRichEditLimits(),
                 {
                     {"\\bin payload of 40 braces", Doc("{\\pict\\bin40 " + Repeat("{", 40) + "}"),
                      TRtfViolation::GroupsTooDeep},
                     {"\\bin payload of plain bytes", Doc("{\\pict\\wmetafile8\\bin4 abcd}x"),
                      TRtfViolation::None},
                 });
}

// Font and style names: the engine copies each run of name text into a stack buffer.
TEST(RtfGuardWineLimits, FontAndStyleNames) {
  const std::string name512 = Repeat("N", 512);
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"font name of 512 bytes", Doc(FontTable("{\\f0 " + name512 + ";}")),
           TRtfViolation::None},
          {"font name of 513 bytes", Doc(FontTable("{\\f0 N" + name512 + ";}")),
           TRtfViolation::None, vcl::kRewroteName},
          {"font name of 5000 bytes", Doc(FontTable("{\\f0 " + Repeat("A", 5000) + ";}")),
           TRtfViolation::None, vcl::kRewroteName},
          {"font name of 5000 bytes as \\'41",
           Doc(FontTable("{\\f0 " + Repeat("\\'41", 5000) + ";}")), TRtfViolation::None,
           vcl::kRewroteName},
          {"font name of 5000 escaped braces",
           Doc(FontTable("{\\f0 " + Repeat("\\{", 5000) + ";}")), TRtfViolation::None,
           vcl::kRewroteName},
          {"font name with CR LF inside, 514 bytes",
           Doc(FontTable("{\\f0 " + Repeat("A", 257) + "\r\n" + Repeat("A", 257) + ";}")),
           TRtfViolation::None, vcl::kRewroteName},
          {"font name of 5000 bytes in a table without entry groups",
           Doc("{\\fonttbl\\f0\\fnil " + Repeat("A", 5000) + ";}"), TRtfViolation::None,
           vcl::kRewroteName},
          {"font name of 5000 bytes in \\*\\fonttbl late in the body",
           Doc("x{\\*\\fonttbl{\\f1 " + Repeat("A", 5000) + ";}}"), TRtfViolation::None,
           vcl::kRewroteName},
          {"names broken by control words every 500 bytes",
           Doc(FontTable("{\\f0 " + Repeat(Repeat("A", 500) + "\\b ", 10) + ";}")),
           TRtfViolation::None},
          {"alternative name in a skipped group not copied",
           Doc(FontTable("{\\f0 Arial{\\*\\falt " + Repeat("A", 5000) + "};}")),
           TRtfViolation::None},
          {"style name of 512 bytes", Doc(StyleSheet("{\\s1 " + name512 + ";}")),
           TRtfViolation::None},
          {"style name of 5000 bytes", Doc(StyleSheet("{\\s1 " + Repeat("A", 5000) + ";}")),
           TRtfViolation::None, vcl::kRewroteName},
      });
}

// Tables that the engine would read past their end.
TEST(RtfGuardWineLimits, HeaderTablesReadPastTheirEnd) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"style entry without semicolon", Doc(StyleSheet("{\\s1 Name}") + "x"),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"empty style entry", Doc(StyleSheet("{\\s1 }")), TRtfViolation::None,
           vcl::kRewroteHeaderTable},
          {"space between style entries", Doc(StyleSheet("{\\s1 A;} {\\s2 B;}")),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"style sheet without entry groups", Doc("{\\stylesheet\\s1 Name;}"), TRtfViolation::None,
           vcl::kRewroteHeaderTable},
          {"style name ended by a group", Doc(StyleSheet("{\\s1 Name{x};}")), TRtfViolation::None,
           vcl::kRewroteHeaderTable},
          {"text after a style entry's semicolon", Doc(StyleSheet("{\\s1 A;B}")),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"style entry begun by \\* needs no semicolon",
           Doc(StyleSheet("{\\*\\cs10 \\additive Default Paragraph Font}")), TRtfViolation::None},
          {"font entry ending in a control word", Doc(FontTable("{\\f0\\fnil}")),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"font entry ending in a nested group", Doc(FontTable("{\\f0 A{\\*\\falt B}}")),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"font entry whose name ends at its brace", Doc(FontTable("{\\f0 Arial}")),
           TRtfViolation::None},
          {"space between font entries", Doc(FontTable("{\\f0 A;} {\\f1 B;}")), TRtfViolation::None,
           vcl::kRewroteHeaderTable},
          {"semicolon after a font entry", Doc(FontTable("{\\f0 A};")), TRtfViolation::None,
           vcl::kRewroteHeaderTable},
          {"entries with and without groups mixed", Doc("{\\fonttbl\\f0 A;{\\f1 B;}}"),
           TRtfViolation::None, vcl::kRewroteHeaderTable},
      });
}

// The engine stops at a \\' without hex digits and fails the pass.
TEST(RtfGuardWineLimits, BrokenHexEscapes) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"\\' without hex digits in a font table", Doc(FontTable("{\\f0 A\\'{{;}")),
           TRtfViolation::BrokenHexEscape},
          {"\\' without hex digits in the body", Doc("a\\'zzb"), TRtfViolation::BrokenHexEscape},
          {"\\' without hex digits in an open nested row",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 "
               "b\\nestcell{\\*\\nesttableprops\\trowd"
               "\\cellx1000\\'{x\\cellx2000\\nestrow}\\pard\\intbl\\itap1 \\cell\\row"),
           TRtfViolation::BrokenHexEscape},
          {"\\' cut short by the end of the document", "{\\rtf1 a\\'4", TRtfViolation::None},
      });
}

// Table nesting: the engine's time grows with the square of the level, and it crashes
// at about a million: a level above 64 is written as 64.
TEST(RtfGuardWineLimits, TableNesting) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"\\itap64", Doc("\\pard\\intbl\\itap64 a\\nestcell\\nestrow\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\itap65", Doc("\\pard\\intbl\\itap65 a\\nestcell\\nestrow\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\itap2147483647", Doc("\\pard\\intbl\\itap2147483647 a\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\itap2147483648, a negative level to the engine",
           Doc("\\pard\\intbl\\itap2147483648 a\\cell\\pard\\intbl\\itap2 b\\nestcell{\\*"
               "\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables "
               "\\par}\\pard\\intbl\\itap1 "
               "\\cell\\trowd\\cellx3000\\cellx6000\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
      });
}

// A control word and its parameter share the engine's token buffer of about 1032 bytes:
// 256 letters and 256 digits, half of it.
TEST(RtfGuardWineLimits, ControlWordsAndParameters) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"control word of 33 letters", Doc("\\" + Repeat("a", 33) + " x"), TRtfViolation::None},
          {"control word of 256 letters", Doc("\\" + Repeat("a", 256) + " x"), TRtfViolation::None},
          {"control word of 257 letters", Doc("\\" + Repeat("a", 257) + " x"), TRtfViolation::None,
           vcl::kRewroteLongWord},
          {"control word of 2000 letters", Doc("\\" + Repeat("b", 2000) + " x"),
           TRtfViolation::None, vcl::kRewroteLongWord},
          {"parameter of 256 digits", Doc("\\fs" + Repeat("1", 256) + " x"), TRtfViolation::None},
          {"parameter of 257 digits", Doc("\\fs" + Repeat("1", 257) + " x"), TRtfViolation::None,
           vcl::kRewroteLongParameter},
          {"negative parameter of 5000 digits", Doc("\\fs-" + Repeat("9", 5000) + " x"),
           TRtfViolation::None, vcl::kRewroteLongParameter},
          {"256 letters and 256 digits", Doc("\\" + Repeat("a", 256) + Repeat("1", 256) + " x"),
           TRtfViolation::None},
          {"parameter beyond 32 bits", "{\\rtf1 {\\b bold} \\fs12345678901 tail}",
           TRtfViolation::None},
          {"negative parameter beyond 32 bits", Doc("\\li-2147483649 x"), TRtfViolation::None},
          {"\\itap of 200 digits, -1 to the engine",
           Doc("\\pard\\intbl\\itap" + Repeat("9", 200) + " a\\cell\\row"), TRtfViolation::None,
           vcl::kRewroteCells},
          {"\\uc of 30 digits", Doc("\\uc" + Repeat("9", 30) + " \\u1234 x"), TRtfViolation::None,
           vcl::kRewroteUnicode},
      });
}

// Shapes that the engine reads otherwise than a tokenizer would, and does not survive:
// \: is text to it, also in a name and in the \uN skip.
TEST(RtfGuardWineLimits, TextSymbols) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"font name split by \\: into runs under the limit",
           "{\\rtf1\\ansi {\\fonttbl{\\f0 " + Repeat(Repeat("A", 500) + "\\:", 3) + ";}}\\f0 x}",
           TRtfViolation::None, vcl::kRewroteTextSymbol | vcl::kRewroteName},
          {"font entry without \\f split by \\:",
           "{\\rtf1\\fonttbl{" + Repeat("A", 323) + "\\:" + Repeat("A", 366) +
               "\\:" + Repeat("A", 366) + ";}}",
           TRtfViolation::None, vcl::kRewroteTextSymbol | vcl::kRewroteName},
          {"style name split by \\:",
           "{\\rtf1\\stylesheet{" + Repeat(Repeat("A", 345) + "\\:", 2) + Repeat("A", 345) + ";}}",
           TRtfViolation::None, vcl::kRewroteTextSymbol | vcl::kRewroteName},
          {"names split by the other control symbols",
           Doc(FontTable("{\\f0 " + Repeat(Repeat("A", 500) + "\\~\\-\\_\\|", 4) + ";}")),
           TRtfViolation::None},
          {"\\: inside a \\uc2 skip", "{\\rtf1\\ansi \\uc2" + Repeat("\\u1234\\:{x}", 40) + "}",
           TRtfViolation::None, vcl::kRewroteTextSymbol | vcl::kRewroteUnicode},
          {"\\: inside a \\uc1 skip", Doc("\\uc1 " + Repeat("\\u1234\\:{x}", 40)),
           TRtfViolation::None, vcl::kRewroteTextSymbol | vcl::kRewroteUnicode},
          {"a tab after \\u0 under \\uc1", Doc(Repeat("\\uc1 \\u0\t{\\b y}", 40)),
           TRtfViolation::None, vcl::kRewroteUnicode},
          {"a font entry closed by a brace, then text", "{\\rtf12\\fonttbl{\\f0 Taho}a;}}",
           TRtfViolation::None, vcl::kRewroteHeaderTable},
          {"font name of 513 bytes with \\'41 inside",
           "{\\fonttbl{\\f0 " + Repeat("A", 256) + "\\'41" + Repeat("A", 256) + ";}}",
           TRtfViolation::None, vcl::kRewroteName},
      });
}

// Table rows: the engine takes one cell beyond its definitions, and crashes on the next.
TEST(RtfGuardWineLimits, CellsBeyondTheDefinitions) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"four cells, two \\cellx",
           Doc("\\trowd\\cellx1000\\cellx2000" + Repeat("\\intbl c\\cell", 4) + "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"three cells, two \\cellx",
           Doc("\\trowd\\cellx1000\\cellx2000" + Repeat("\\intbl c\\cell", 3) + "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"three cells, one \\cellx without a value", "{\\rtf\\cellx\\intbl\\cell\\cell\\cell}",
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row without \\cellx takes any number of cells",
           Doc("\\trowd" + Repeat("\\intbl c\\cell", 40) + "\\row"), TRtfViolation::None,
           vcl::kRewroteCells},
          {"a row end right before a paragraph end", "{\\rtf1 \\intbl\\row\\par}",
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row of two cells, then a paragraph end",
           Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row end, text, a paragraph end", Doc("\\intbl a\\cell\\row x\\par"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row end, then \\pard", Doc("\\intbl a\\cell\\row\\pard\\par"), TRtfViolation::None,
           vcl::kRewroteCells},
      });
}

// Nested rows out of step with their levels.
TEST(RtfGuardWineLimits, NestedRowsOutOfStep) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"\\nestcell at level 1",
           "{\\rtf1 \\itap1 nn\\nestcell \\itap2 n\\nestrow\\cell\\cellx3000\\row }",
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\nestrow ending no cell of its level",
           "{\\rtf\\itap2\\nestcell\\itap3{\\nestrow}{}\\nestcell\\cell\\cellx\\cellx}",
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\cell while a nested row is open",
           Doc("\\pard\\intbl\\itap2 a\\nestcell\\pard\\intbl b\\cell\\row"), TRtfViolation::None,
           vcl::kRewroteCells},
          {"\\nestcell in a destination the engine may skip",
           Doc("\\pard\\intbl\\itap2 {\\*\\unknown a\\nestcell}"), TRtfViolation::None,
           vcl::kRewroteCells},
          {"nested rows in step, two levels deep",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 b\\nestcell\\pard\\intbl\\itap3 c"
               "\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}{\\nonesttables \\par}"
               "\\pard\\intbl\\itap2 \\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000"
               "\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell\\trowd\\cellx3000"
               "\\cellx6000\\row\\pard after\\par"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"the first level keeps its definitions for the next row",
           Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row \\intbl c\\cell d\\cell "
               "e\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"but not after a row that held nested rows",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 "
               "b\\nestcell{\\*\\nesttableprops\\trowd"
               "\\cellx500\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 "
               "\\cell\\trowd\\cellx3000"
               "\\cellx6000\\row\\cellx1000\\pard\\intbl c0\\cell\\intbl c1\\cell\\intbl "
               "c2\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a cell without its definition after a nested row",
           Doc("\\pard\\intbl\\itap1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell"
               "\\pard\\intbl\\itap2 c\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}"
               "{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a nested level's definitions left open",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 b\\nestcell\\pard\\intbl\\itap3 "
               "{\\*\\nesttableprops\\trowd\\cellx500}\\pard\\intbl\\itap2 \\nestcell{\\*"
               "\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl\\itap1 "
               "\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a paragraph out of the table in a row that has not ended is one of its cells",
           Doc("\\trowd" + Repeat("\\cellx1000", 6) + "\\pard\\intbl " + Repeat("c\\cell ", 5) +
               "\\pard text\\par \\trowd\\cellx1000\\cellx2000\\pard\\intbl c\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"and needs no definition of its own where the row has one more",
           Doc("\\trowd" + Repeat("\\cellx1000", 6) + "\\pard\\intbl " + Repeat("c\\cell ", 5) +
               "\\pard text\\par \\intbl c\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row left open at the document's end, its definitions after its cells",
           Doc("\\intbl a\\cell b\\cell c\\cell d\\cell\\cellx1000"), TRtfViolation::None,
           vcl::kRewroteCells},
          {"a row left open where the engine may skip the rest of the document",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops"
               "\\trowd\\cellx1000\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 "
               "\\cell\\trowd"
               "\\cellx3000\\fldrslt \\cellx6000\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row end after a cell that holds a nested row and no \\cell ended",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 "
               "b\\nestcell{\\*\\nesttableprops\\trowd"
               "\\cellx1000\\nestrow}{\\nonesttables \\par}\\pard\\intbl\\itap1 "
               "\\trowd\\cellx3000\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"table words after a destination begun in the middle of a group",
           Doc("\\trowd\\cellx1000\\intbl a\\cell{\\b\\cellx2000 \\itap2 \\fldrslt "
               "\\cellx3000\\row}"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"table words in a destination that begins its group",
           Doc("\\trowd\\cellx1000\\intbl a\\cell{\\fldrslt \\cellx3000\\row}b\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\cell out of any table while the row has cells",
           Doc("\\trowd\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\cell\\pard{\\b wide}\\cell "
               "last\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"definitions after \\nestrow for the outer row",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops"
               "\\trowd\\cellx1000\\nestrow\\trowd\\cellx1000\\cellx2000\\pard\\intbl " +
               Repeat("c\\cell ", 7) + "\\row}"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a row end that the engine skips ends no row that held nested rows",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 b\\nestcell{\\*\\nesttableprops"
               "\\trowd\\cellx1000\\nestrow}{\\nonesttables \\par\\trowd\\cellx1000\\pard\\row }"
               "\\pard\\intbl\\itap1 \\cell\\par"),
           TRtfViolation::None, vcl::kRewroteCells},
      });
}

// The engine keeps 63 definitions of a row, and takes one cell more.
TEST(RtfGuardWineLimits, CellsInARow) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"64 cells, 63 \\cellx",
           Doc("\\trowd" + Repeat("\\cellx100", 63) + "\\intbl " + Repeat("c\\cell ", 64) +
               "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"64 cells, 62 \\cellx",
           Doc("\\trowd" + Repeat("\\cellx100", 62) + "\\intbl " + Repeat("c\\cell ", 64) +
               "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"65 cells, 64 \\cellx",
           Doc("\\trowd" + Repeat("\\cellx100", 64) + "\\intbl " + Repeat("c\\cell ", 65) +
               "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"65 cells without \\cellx", Doc("\\trowd\\intbl " + Repeat("c\\cell ", 65) + "\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"\\cell ends the first level's cell, at a nested level too",
           Doc("\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\pard\\intbl\\itap2 "
               "inner\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables "
               "\\par}"
               "outer\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"a nested row of 65 cells with definitions at its end",
           Doc("\\pard\\intbl\\itap1 a\\cell\\pard\\intbl\\itap2 " + Repeat("\\nestcell", 65) +
               "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\pard\\intbl\\itap1 "
               "\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
      });
}

// The engine's time for a paragraph in a cell grows with the square of its length.
TEST(RtfGuardWineLimits, CellParagraphs) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"2048 characters in a cell",
           Doc("\\trowd\\cellx1000\\intbl " + Repeat("x", 2048) + "\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"2049 characters in a cell",
           Doc("\\trowd\\cellx1000\\intbl " + Repeat("x", 2049) + "\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"40,000 characters in a cell",
           Doc("\\trowd\\cellx1000\\intbl " + Repeat("x", 40000) + "\\cell\\row"),
           TRtfViolation::CellTextTooLong},
          {"a paragraph's text that \\intbl puts into a cell",
           Doc(Repeat("x", 40000) + "\\intbl\\cell\\row"), TRtfViolation::CellTextTooLong},
          {"40,000 characters in cell paragraphs of 2000",
           Doc("\\trowd\\cellx1000\\intbl " + Repeat(Repeat("x", 2000) + "\\par ", 20) +
               "\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"40,000 characters outside a table", Doc(Repeat("x", 40000)), TRtfViolation::None},
          {"a paragraph that a \\par in a skipped header does not end, put into a cell",
           Doc(Repeat("x", 40000) + "{\\header y\\par}\\pard\\intbl c\\cell\\row"),
           TRtfViolation::CellTextTooLong},
          {"a long skipped header before a cell",
           Doc("{\\header " + Repeat("x", 40000) + "}\\trowd\\cellx1000\\intbl c\\cell\\row"),
           TRtfViolation::None, vcl::kRewroteCells},
          {"40,000 characters after \\intbl and a negative \\itap",
           Doc("\\pard\\intbl\\itap-2147483648 " + Repeat("x", 40000) + "\\cell\\row"),
           TRtfViolation::CellTextTooLong},
      });
}

// Documents like those that real programs write.
TEST(RtfGuardWineLimits, DocumentsOfRealPrograms) {
  ExpectVerdicts(
      vcl::WineRichEditLimits(),
      {
          {"WordPad-like", kWordPadLike, TRtfViolation::None, vcl::kRewroteUnicode},
          {"Word-like", kWordLike, TRtfViolation::None, vcl::kRewroteCells | vcl::kRewroteUnicode},
          {"Japanese, code page 932", kJapanese, TRtfViolation::None, vcl::kRewroteUnicode},
          {"font table without entry groups", kFlatFontTable, TRtfViolation::None},
      });
}

// What the engine is given: the guard's form of the document, whole and in chunks of every size
// (ExpectVerdicts checks that the chunks give the same form).
TEST(RtfGuard, CanonicalFormSaysWhatTheEngineReads) {
  struct TFormCase {
    const char* Name;
    std::string Document;
    std::string Form;
  };
  const std::vector<TFormCase> cases = {
      {"ordinary RTF as it stands", "{\\rtf1\\ansi {\\b bold}\\par\r\nx}",
       "{\\rtf1\\ansi {\\b bold}\\par\r\nx}"},
      {"\\: as the text that the engine reads", "{\\rtf1 a\\:b}", "{\\rtf1 a:b}"},
      {"a NUL byte as the space that the engine reads", std::string("{\\rtf1 a\0b\\b\0c}", 15),
       "{\\rtf1 a b\\b c}"},
      {"a \\uN fallback left out, after \\uc0 in place of \\ucN", "{\\rtf1\\uc2 \\u1234\\:{x}}",
       "{\\rtf1\\uc0 \\uc0\\u1234 {x}}"},
      {"a parameter too long, as the 32-bit value that the engine takes",
       "{\\rtf1 \\fs" + Repeat("1", 300) + " x}", "{\\rtf1 \\fs-954437177 x}"},
      {"a control word too long, cut", "{\\rtf1 \\" + Repeat("a", 300) + " x}",
       "{\\rtf1 \\" + Repeat("a", 256) + " x}"},
      {"a name too long, cut", "{\\rtf1{\\fonttbl{\\f0 " + Repeat("A", 600) + ";}}x}",
       "{\\rtf1{\\fonttbl{\\f0 " + Repeat("A", 512) + ";}}x}"},
      {"a style entry given its semicolon", "{\\rtf1{\\stylesheet{\\s1 Name}}x}",
       "{\\rtf1{\\stylesheet{\\s1 Name;}}x}"},
      {"a row of four cells and two definitions, written with four before its cells",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell c\\cell d\\cell\\row}",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000 \\intbl\\itap1 a\\cell b\\cell "
       "c\\cell d\\cell \\row }"},
      {"an empty paragraph after a row kept out of the table", "{\\rtf1 \\intbl a\\cell\\row\\par}",
       "{\\rtf1 \\trowd\\cellx1000 \\intbl\\itap1 a\\cell \\row \\pard \\par}"},
      {"a row end with no row dropped", "{\\rtf1 \\intbl\\row\\pard x}", "{\\rtf1 \\pard x}"},
      {"a nested row at level 3 has a row at every level around it",
       "{\\rtf1 \\intbl\\itap3 a\\nestcell\\nestrow\\cell\\row}",
       "{\\rtf1 \\trowd\\cellx1000 \\intbl\\itap3 a\\nestcell \\intbl\\itap3 "
       "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\intbl\\itap2 \\nestcell \\intbl\\itap2 "
       "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\intbl\\itap1 \\cell \\row }"},
      {"nothing after the document's end", "{\\rtf1 a}{\\b more}\\par", "{\\rtf1 a}"},
      // The brace that ends a table is its reader's: the engine reads on at level 0, to the end
      // of the next group there.
      {"a font table in the document's own group", "{\\rtf1\\fonttbl{\\f0 A;}}\\f0 x{\\b y}z}",
       "{\\rtf1\\fonttbl{\\f0 A;}}\\f0 x{\\b y}"},
  };
  for (const TFormCase& c : cases) {
    const TVerdict got = VerdictOf(vcl::WineRichEditLimits(), c.Document, {});
    EXPECT_EQ(got.Canonical, c.Form) << c.Name;
  }
  ExpectVerdicts(vcl::WineRichEditLimits(),
                 {{"a font table in the document's own group",
                   "{\\rtf1\\fonttbl{\\f0 A;}}\\f0 x{\\b y}z}", TRtfViolation::None}});
}

// An engine whose limits were never measured gets no check: what the engine refuses, it refuses
// itself.
TEST(RtfGuard, NoLimitsForAnUnmeasuredEngine) {
  ExpectVerdicts(
      vcl::NoRtfLimits(),
      {
          {"33 letters", Doc("\\" + Repeat("a", 33) + " x"), TRtfViolation::None},
          {"2000 letters", Doc("\\" + Repeat("b", 2000) + " x"), TRtfViolation::None},
          {"5000 digits", Doc("\\fs" + Repeat("1", 5000) + " x"), TRtfViolation::None},
          {"2147483648", Doc("\\fs2147483648 x"), TRtfViolation::None},
          {"-2147483649", Doc("\\li-2147483649 x"), TRtfViolation::None},
          {"depth 100000", Doc(Nest(99999, "{", "x")), TRtfViolation::None},
          {"font name of 5000 bytes", Doc(FontTable("{\\f0 " + Repeat("A", 5000) + ";}")),
           TRtfViolation::None},
          {"style entry without semicolon", Doc(StyleSheet("{\\s1 Name}")), TRtfViolation::None},
          {"\\itap2147483647", Doc("\\pard\\intbl\\itap2147483647 a\\cell\\row"),
           TRtfViolation::None},
          // Documents like those that real programs write.
          {"WordPad-like", kWordPadLike, TRtfViolation::None},
          {"Word-like", kWordLike, TRtfViolation::None},
          {"Japanese, code page 932", kJapanese, TRtfViolation::None},
          {"font table without entry groups", kFlatFontTable, TRtfViolation::None},
      });
}

// The scanner's reading of control words: the letters end at a byte that is no letter, "\\'"
// takes two bytes whatever they are, and \\binN payloads are N raw bytes where the engine skips
// them (the check on words resumes after the payload). Here an engine with a limit of 32 letters.
TEST(RtfGuard, ControlWordsAreReadAsTheFormatSays) {
  TRtfLimits words = vcl::NoRtfLimits();
  words.MaxControlWordLetters = 32;
  words.MaxParameterDigits = 10;
  ExpectVerdicts(
      words,
      {
          {"32 letters", Doc("\\" + Repeat("a", 32) + " x"), TRtfViolation::None},
          {"33 letters", Doc("\\" + Repeat("a", 33) + " x"), TRtfViolation::ControlWordTooLong},
          {"32 letters and a parameter", Doc("\\" + Repeat("a", 32) + "-2147483648 x"),
           TRtfViolation::None},
          {"a byte above 127 ends the letters", Doc("\\a" + Repeat("\xE9", 5000)),
           TRtfViolation::None},
          {"control symbols are no words", Doc(Repeat("\\~\\-\\_\\|\\:\\*", 100)),
           TRtfViolation::None},
          {"10 digits", Doc("\\fs9999999999 x"), TRtfViolation::None},
          {"11 digits with leading zeros", Doc("\\fs00000000001 x"),
           TRtfViolation::ParameterTooLong},
          {"a minus without digits", Doc(Repeat("\\b-", 5000) + " x"), TRtfViolation::None},
          {"\\bin payload with a long control word not checked",
           Doc("{\\pict\\bin41 \\" + Repeat("a", 40) + "}x"), TRtfViolation::None},
          {"\\bin payload with digits not checked", Doc("{\\pict\\bin14 \\fs99999999999}x"),
           TRtfViolation::None},
          {"checks resume after the payload", Doc("{\\pict\\bin3 {{{}\\" + Repeat("a", 33) + " x"),
           TRtfViolation::ControlWordTooLong},
          {"\\bin0 has no payload", Doc("\\bin0 \\" + Repeat("a", 33)),
           TRtfViolation::ControlWordTooLong},
          {"\\bin-5 has no payload", Doc("\\bin-5 \\" + Repeat("a", 33)),
           TRtfViolation::ControlWordTooLong},
          {"\\bin without a number has no payload", Doc("\\bin \\" + Repeat("a", 33)),
           TRtfViolation::ControlWordTooLong},
          {"\\' takes two bytes, even a backslash", Doc("\\'\\\\" + Repeat("a", 40)),
           TRtfViolation::None},
      });
}

// An engine that bounds the group depth and skips \binN payloads as the format says: braces in
// the payload are no groups, and a payload may span chunks.
TEST(RtfGuard, BinaryPayloadIsSkippedWhenTheEngineSkipsIt) {
  TRtfLimits skipping = vcl::NoRtfLimits();
  skipping.MaxGroupDepth = 32;
  TRtfLimits reading = skipping;
  reading.BinaryPayloadIsRtf = true;
  const std::string payload100 = Doc("{\\pict\\bin100 " + Repeat("{", 100) + "}x");
  const std::string deepAfter =
      Doc("{\\pict\\bin2 }}" + Nest(31, "{", "x"));  // the payload's braces close nothing
  const std::string hugeLength = Doc("{\\pict\\bin2147483647 " + Repeat("{", 100));
  ExpectVerdicts(
      skipping,
      {
          {"payload of 100 braces", payload100, TRtfViolation::None},
          {"payload of closing braces, then 32 deep", deepAfter, TRtfViolation::GroupsTooDeep},
          {"payload longer than the document", hugeLength, TRtfViolation::None},
      });
  ExpectVerdicts(
      reading, {
                   {"payload of 100 braces, read as RTF", payload100, TRtfViolation::GroupsTooDeep},
               });
}

TEST(RtfGuard, LimitsForThisEngineFollowTheEngine) {
  // Wine's engine's limits under Wine, none on Windows, whose limits were never measured.
  const TRtfLimits limits = vcl::RtfLimitsForThisEngine();
  const TRtfLimits expected = tests::OnWine() ? vcl::WineRichEditLimits() : vcl::NoRtfLimits();
  EXPECT_EQ(limits.MaxControlWordLetters, expected.MaxControlWordLetters);
  EXPECT_EQ(limits.MaxParameterDigits, expected.MaxParameterDigits);
  EXPECT_EQ(limits.MaxGroupDepth, expected.MaxGroupDepth);
  EXPECT_EQ(limits.MaxNameBytes, expected.MaxNameBytes);
  EXPECT_EQ(limits.BinaryPayloadIsRtf, expected.BinaryPayloadIsRtf);
  EXPECT_EQ(limits.CanonicalForm, expected.CanonicalForm);
  const TRtfLimits none = vcl::NoRtfLimits();
  EXPECT_EQ(none.MaxControlWordLetters + none.MaxParameterDigits + none.MaxGroupDepth +
                none.MaxNameBytes + none.MaxTableNesting,
            0u);
  EXPECT_FALSE(none.BinaryPayloadIsRtf || none.RejectsCutShortAfterParsing || none.CanonicalForm);
}

TEST(RtfGuard, FilterRefusesFromTheBreakingChunkOn) {
  auto filter = vcl::RtfGuardFilter(vcl::WineRichEditLimits());
  const std::string head = "{\\rtf1 " + Repeat("{", 31);
  const std::string deeper = "{";
  const std::string closing = Repeat("}", 33);
  auto bytes = [](const std::string& s) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  vcl::TContentCounts counts;
  std::string out;
  EXPECT_TRUE(filter(bytes(head), out, counts)) << "depth 32";
  EXPECT_EQ(out, head) << "what the engine is given";
  EXPECT_EQ(counts.Groups, 32u) << "the counts so far";
  out.clear();
  EXPECT_FALSE(filter(bytes(deeper), out, counts)) << "depth 33";
  EXPECT_EQ(out, "") << "nothing of the chunk that breaks the limit";
  EXPECT_FALSE(filter(bytes(closing), out, counts)) << "after the refusal";
  EXPECT_FALSE(filter({}, out, counts)) << "at the end";
  EXPECT_EQ(out, "");
}

// ---- what the guard counts for the memory budget ----

struct TCountCase {
  const char* Name;
  std::string Document;
  vcl::TContentCounts Counts;  // characters, paragraphs, runs, control words, groups
};

std::string Describe(const vcl::TContentCounts& c) {
  return std::to_string(c.Characters) + " characters, " + std::to_string(c.Paragraphs) +
         " paragraphs, " + std::to_string(c.Runs) + " runs, " + std::to_string(c.ControlWords) +
         " control words, " + std::to_string(c.Groups) + " groups";
}

// What the engine builds, as the guard counts it: the same whole, split in two anywhere, and a
// byte at a time.
TEST(RtfGuard, CountsWhatTheEngineBuilds) {
  const std::vector<TCountCase> cases = {
      {"one character", "{\\rtf1 a}", {1, 0, 1, 1, 1}},
      {"a space is a character", "{\\rtf1 ab cd}", {5, 0, 1, 1, 1}},
      {"a paragraph break starts a run", "{\\rtf1 a\\par b}", {2, 1, 2, 2, 1}},
      {"backslash and line end is a paragraph break", "{\\rtf1 a\\\r\nb}", {2, 1, 2, 1, 1}},
      {"line, section, page and cell breaks",
       "{\\rtf1 a\\line b\\sect c\\page d\\cell e}",
       {5, 4, 5, 5, 1}},
      {"a table row ends its cell and itself",
       "{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell\\row}",
       {1, 3, 1, 6, 1}},
      {"a format change starts a run", "{\\rtf1 \\b a\\b0 a}", {2, 0, 2, 3, 1}},
      {"taken for a change even where the format stays", "{\\rtf1 \\b a\\b a}", {2, 0, 2, 3, 1}},
      {"a group without format words is the same run", "{\\rtf1 x{a}y}", {3, 0, 1, 1, 2}},
      {"text after a group that changed the format is a run",
       "{\\rtf1 x{\\b a}y}",
       {3, 0, 3, 2, 2}},
      {"a tab is a run of its own", "{\\rtf1 a\\tab b}", {3, 0, 3, 2, 1}},
      {"a tab byte is \\tab", "{\\rtf1 a\tb}", {3, 0, 3, 1, 1}},
      {"a change of script starts a run", "{\\rtf1 ab,cd 12}", {8, 0, 4, 1, 1}},
      {"escaped symbols are characters", "{\\rtf1 a\\\\b\\{\\}}", {5, 0, 4, 1, 1}},
      {"dashes and quotes go with the text", "{\\rtf1 a\\emdash b\\rquote s}", {5, 0, 1, 3, 1}},
      {"\\'hh of code page 1252, accented letters", "{\\rtf1 \\'e9t\\'e9}", {3, 0, 1, 1, 1}},
      {"\\'hh pairs of code page 932",
       "{\\rtf1\\ansicpg932 \\'82\\'a0\\'82\\'a0}",
       {2, 0, 1, 2, 1}},
      {"a pair across a line end", "{\\rtf1\\ansicpg932 \\'82\r\n\\'a0}", {1, 0, 1, 2, 1}},
      {"hiragana and han are two scripts",
       "{\\rtf1\\ansicpg932 \\'82\\'a0\\'93\\'fa}",
       {2, 0, 2, 2, 1}},
      {"a lead byte alone", "{\\rtf1\\ansicpg932 \\'82}", {1, 0, 1, 2, 1}},
      {"\\u without its fallback", "{\\rtf1\\uc1 \\u26085?\\u26412?}", {2, 0, 1, 4, 1}},
      {"\\u with a negative value", "{\\rtf1 \\u-30050?\\u26412?}", {2, 0, 1, 3, 1}},
      {"\\u of another script", "{\\rtf1 a\\u26085?b}", {3, 0, 3, 2, 1}},
      {"\\uc2 skips two", "{\\rtf1\\uc2 \\u26085\\'93\\'fa}", {1, 0, 1, 3, 1}},
      {"text in the font table counts", "{\\rtf1 {\\fonttbl{\\f0 Arial;}}x}", {7, 0, 3, 3, 3}},
      {"nothing after the end", "{\\rtf1 a}{\\b more text}\\par ", {1, 0, 1, 1, 1}},
  };
  for (const TCountCase& c : cases) {
    std::vector<std::pair<std::string, std::vector<size_t>>> splits = {{"whole", {}}};
    std::vector<size_t> everyByte;
    for (size_t cut = 1; cut < c.Document.size(); ++cut) {
      splits.push_back({"split at " + std::to_string(cut), {cut}});
      everyByte.push_back(cut);
    }
    splits.push_back({"one byte at a time", everyByte});
    for (const auto& [how, cuts] : splits) {
      vcl::TRtfGuard guard(vcl::WineRichEditLimits());
      size_t start = 0;
      for (const size_t end : [&] {
             auto ends = cuts;
             ends.push_back(c.Document.size());
             return ends;
           }()) {
        std::string out;
        ASSERT_TRUE(guard.Accept(
            {reinterpret_cast<const uint8_t*>(c.Document.data()) + start, end - start}, out))
            << c.Name;
        start = end;
      }
      EXPECT_EQ(Describe(guard.Counts()), Describe(c.Counts)) << c.Name << ", " << how;
    }
  }
}

// ---- a real control behind the guard ----

using tests::NewRichEdit;
using tests::TextOf;
using tests::TRichEditWindow;

struct TLoadCase {
  const char* Name;
  std::string Document;
  // The control reports no error for the RTF pass; none: the engine's to decide.
  std::optional<bool> LoadsAsRtf;
  const wchar_t* Marker;  // text that the control shows afterwards, or null
};

// A verdict measured on Wine's engine, or refused by the guard only there: under Wine it is
// expected; any other engine decides for itself, as long as it survives the document.
std::optional<bool> OnWineLoads(bool loads) {
  return tests::OnWine() ? std::optional<bool>(loads) : std::nullopt;
}

// Streams each document through the guard into a fresh control, in chunks of several sizes.
// A document that the guard let through and the engine did not survive would end this process.
void ExpectLoads(const std::vector<TLoadCase>& cases) {
  const TRtfLimits limits = vcl::RtfLimitsForThisEngine();
  for (const TLoadCase& c : cases) {
    for (const size_t chunkSize : {size_t{3}, size_t{4096}, vcl::kStreamInChunkSize}) {
      const TRichEditWindow richEdit = NewRichEdit(ES_MULTILINE);
      ASSERT_TRUE(richEdit);
      vcl::TBytesStream stream(c.Document.data(), c.Document.size());
      const bool loaded =
          vcl::StreamInRtf(richEdit.get(), stream, vcl::RtfGuardFilter(limits),
                           {.ChunkSize = chunkSize}) == vcl::TStreamInResult::Loaded;
      if (c.LoadsAsRtf) {
        EXPECT_EQ(loaded, *c.LoadsAsRtf) << c.Name << ", chunks of " << chunkSize;
      }
      if (c.Marker) {
        EXPECT_NE(TextOf(richEdit.get()).find(c.Marker), std::wstring::npos)
            << c.Name << ", chunks of " << chunkSize;
      }
    }
  }
}

TEST(RtfGuard, DocumentsAtTheLimitsLoadIntoTheControl) {
  ExpectLoads({
      {"depth 32", Doc(Nest(31, "{", "deep")), true, L"deep"},
      // The bare engine's count of groups ends above zero here and it fails the pass; the guard
      // ends each skip before its group.
      {"30 groups right after \\u", Doc(Repeat("\\u1234{x}", 30) + "end"), true, L"end"},
      // Measured on Wine's engine, which keeps a word and its parameter in a buffer of about
      // 1032 bytes and stops at the document's closing brace.
      {"control word of 256 letters", Doc("\\" + Repeat("q", 256) + " word"), OnWineLoads(true),
       L"word"},
      {"parameter of 256 digits", Doc("\\fs" + Repeat("7", 256) + " digits"), OnWineLoads(true),
       L"digits"},
      {"a control word of 256 letters with 256 digits",
       Doc("\\" + Repeat("q", 256) + Repeat("7", 256) + " both"), OnWineLoads(true), L"both"},
      {"parameter beyond 32 bits", "{\\rtf1 {\\b bold} \\fs12345678901 tail}", OnWineLoads(true),
       L"bold tail"},
      {"control word of 33 letters", "{\\rtf1 {\\b bold} \\" + Repeat("a", 33) + " tail}",
       OnWineLoads(true), L"bold tail"},
      {"braces after the document's end", "{\\rtf1\\ansi hello}" + Repeat("{", 40),
       OnWineLoads(true), L"hello"},
      {"a control word after the document's end",
       "{\\rtf1\\ansi hello}\r\n\\" + Repeat("a", 40) + " ", OnWineLoads(true), L"hello"},
      {"parameters at the 32-bit edges",
       Doc("\\fs2147483647\\li-2147483648\\cf2147483647\\uc2147483647 edges"), true, L"edges"},
      {"font name of 512 bytes", Doc(FontTable("{\\f0 " + Repeat("F", 512) + ";}") + "\\f0 font"),
       true, L"font"},
      {"style name of 512 bytes", Doc(StyleSheet("{\\s1 " + Repeat("S", 512) + ";}") + "style"),
       true, L"style"},
      // Wine's engine shows no text for tables nested this deep, but reads them.
      {"table nesting 15", Doc("\\pard\\intbl\\itap15 nested\\nestcell\\nestrow\\cell\\row"), true,
       nullptr},
      {"table nesting 64", Doc("\\pard\\intbl\\itap64 nested\\nestcell\\nestrow\\cell\\row"), true,
       nullptr},
      {"WordPad-like", kWordPadLike, true, L"italic"},
      {"Word-like", kWordLike, true, L"Heading"},
      {"Japanese, code page 932", kJapanese, true, L"\u65E5\u672C"},
      {"font table without entry groups", kFlatFontTable, true, L"Second line"},
  });
}

// Where the bare engine survives a document, the guard's form of it shows what the bare engine
// shows: the same document streamed into one control as it is and into another through the guard.
TEST(RtfGuard, ShownAsTheBareEngineShowsIt) {
  struct TSameCase {
    const char* Name;
    std::string Document;
  };
  const std::vector<TSameCase> cases = {
      {"\\: in the text", Doc("a\\:b")},
      {"NUL bytes in the text and after a word", std::string("{\\rtf1 a\0b\\b\0c}", 15)},
      {"a control word of 300 letters", Doc("\\" + Repeat("q", 300) + " after")},
      {"a parameter of 300 digits", Doc("{\\fs" + Repeat("1", 300) + " big} after")},
      {"a font name of 513 bytes with \\'41 inside",
       "{\\rtf1{\\fonttbl{\\f0 " + Repeat("A", 256) + "\\'41" + Repeat("A", 256) + ";}}\\f0 text}"},
      {"a font entry closed by a brace, then text", "{\\rtf12\\fonttbl{\\f0 Taho}a;}}"},
      {"a font table in the document's own group", "{\\rtf1\\fonttbl{\\f0 A;}}\\f0 x{\\b y}z}"},
      {"a tab after \\u0 under \\uc1", Doc(Repeat("\\uc1 \\u0\t{\\b y}", 40))},
      {"nested rows in step", kWordLike},
      {"WordPad-like", kWordPadLike},
      {"Japanese, code page 932", kJapanese},
      {"font table without entry groups", kFlatFontTable},
      // the last row ends inside its group, then paragraph ends without \pard
      {"a table in its own group, then paragraphs",
       "{\\rtf1\\ansi x\\par{\\trowd\\itap1\\cellx4698\\cellx9360\\pard\\intbl\\itap1{foo}\\cell"
       "\\pard\\intbl\\itap1{bar}\\cell\\row}{\\*\\abiendtable}\\par\\pard\\itap0{\\par}}"},
  };
  for (const TSameCase& c : cases) {
    const TRichEditWindow bare = NewRichEdit(ES_MULTILINE);
    const TRichEditWindow guarded = NewRichEdit(ES_MULTILINE);
    ASSERT_TRUE(bare && guarded);
    vcl::TBytesStream bareStream(c.Document.data(), c.Document.size());
    vcl::TBytesStream guardedStream(c.Document.data(), c.Document.size());
    const vcl::TStreamInResult bareResult = vcl::StreamInRtf(bare.get(), bareStream);
    const vcl::TStreamInResult guardedResult = vcl::StreamInRtf(
        guarded.get(), guardedStream, vcl::RtfGuardFilter(vcl::RtfLimitsForThisEngine()));
    EXPECT_EQ(guardedResult, bareResult) << c.Name;
    EXPECT_EQ(TextOf(guarded.get()), TextOf(bare.get())) << c.Name;
  }
}

// Documents that Wine's engine does not survive as they stand. Under Wine the guard hands the
// engine a form that it survives and that shows what the document says, or fails the pass
// without reaching the engine; any other engine is given the document as it is, and must survive
// it (a crash would end this process).
TEST(RtfGuard, HostileDocumentsAreMendedOrFailThePass) {
  const std::optional<bool> mended = OnWineLoads(true);
  const std::optional<bool> refused = OnWineLoads(false);
  ExpectLoads({
      {"depth 100000", Doc(Nest(99999, "{", "x")), refused, nullptr},
      {"\\bin payload of 100 braces", Doc("{\\pict\\bin100 " + Repeat("{", 100) + "}"), refused,
       nullptr},
      {"31 groups right after \\u", Doc(Repeat("\\u1234{x}", 31) + "end"), mended, L"end"},
      {"font name of 5000 bytes",
       Doc(FontTable("{\\f0 " + Repeat("A", 5000) + ";}") + "\\f0 after"), mended, L"after"},
      {"style sheet read past its end into a long body",
       Doc(StyleSheet("{\\s1 }") + Repeat("A", 5000) + ";"), mended, L"AAAA;"},
      {"\\itap2147483647", Doc("\\pard\\intbl\\itap2147483647 a\\cell\\row"), mended, nullptr},
      {"control word of 5000 letters", Doc("\\" + Repeat("a", 5000) + " after"), mended, L"after"},
      {"parameter of 5000 digits", Doc("\\fs" + Repeat("1", 5000) + " after"), mended, L"after"},
      {"font name split by \\: into runs under the limit",
       "{\\rtf1\\ansi {\\fonttbl{\\f0 " + Repeat(Repeat("A", 500) + "\\:", 3) + ";}}\\f0 x}",
       mended, L"x"},
      {"font entry without \\f split by \\:",
       "{\\rtf1\\fonttbl{" + Repeat("A", 323) + "\\:" + Repeat("A", 366) +
           "\\:" + Repeat("A", 366) + ";}}after",
       mended, nullptr},
      {"style name split by \\:",
       "{\\rtf1\\stylesheet{" + Repeat(Repeat("A", 345) + "\\:", 2) + Repeat("A", 345) + ";}}",
       mended, nullptr},
      {"\\: inside a \\uc2 skip", "{\\rtf1\\ansi \\uc2" + Repeat("\\u1234\\:{x}", 40) + "}", mended,
       L"\u04D2x\u04D2x"},
      {"four cells, two \\cellx",
       "{\\rtf1\\ansi \\trowd\\cellx1000\\cellx2000" + Repeat("\\intbl c\\cell", 4) + "\\row}",
       mended, L"c\tc\tc"},
      {"three cells, one \\cellx without a value", "{\\rtf\\cellx\\intbl\\cell\\cell\\cell}",
       mended, nullptr},
      {"a row end right before a paragraph end", "{\\rtf1 \\intbl\\row\\par}", mended, nullptr},
      {"a row of two cells, then a paragraph end",
       Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par after"), mended,
       L"a\tb"},
      {"a row of four cells, then a paragraph end",
       Doc("\\trowd\\cellx1000\\cellx2000\\cellx3000\\cellx4000\\intbl a\\cell b\\cell c\\cell "
           "d\\cell\\row\\par"),
       mended, L"a\tb\tc\td"},
      {"\\nestcell at level 1",
       "{\\rtf1 \\itap1 nn\\nestcell \\itap2 n\\nestrow\\cell\\cellx3000\\row }", mended, L"nn"},
      {"\\nestrow ending no cell of its level",
       "{\\rtf\\itap2\\nestcell\\itap3{\\nestrow}{}\\nestcell\\cell\\cellx\\cellx}", mended,
       nullptr},
      {"40,000 characters in a cell",
       Doc("\\trowd\\cellx1000\\intbl " + Repeat("x", 40000) + "\\cell\\row"), refused, nullptr},
  });
}

// ---- the control-word table alone ----

TEST(RtfControlWords, EachWordIsWhatTheEngineMakesOfIt) {
  using vcl::TRtfWord;
  struct TWordCase {
    const char* Name;
    TRtfWord Expected;
  };
  const TWordCase cases[] = {
      // text and paragraphs
      {"par", TRtfWord::Paragraph},
      {"sect", TRtfWord::Paragraph},
      {"line", TRtfWord::Line},
      {"tab", TRtfWord::Tab},
      {"emdash", TRtfWord::Character},
      {"u", TRtfWord::U},
      {"uc", TRtfWord::Uc},
      // tables
      {"cell", TRtfWord::Cell},
      {"nestcell", TRtfWord::Cell},
      {"row", TRtfWord::Row},
      {"nestrow", TRtfWord::Row},
      {"cellx", TRtfWord::CellX},
      {"trowd", TRtfWord::RowDefinition},
      {"intbl", TRtfWord::InTable},
      {"itap", TRtfWord::Itap},
      {"pard", TRtfWord::ParagraphDefaults},
      // destinations
      {"fonttbl", TRtfWord::FontTable},
      {"stylesheet", TRtfWord::StyleSheet},
      {"info", TRtfWord::OwnReader},
      {"pict", TRtfWord::Picture},
      {"object", TRtfWord::Object},
      {"footnote", TRtfWord::Skipped},
      {"fldinst", TRtfWord::Skipped},
      {"nesttableprops", TRtfWord::ReadAfterStar},
      {"shppict", TRtfWord::ReadAfterStar},
      // words the guard does not act on, and near misses
      {"b", TRtfWord::Other},
      {"fs", TRtfWord::Other},
      {"cellxx", TRtfWord::Other},
      {"pa", TRtfWord::Other},
      {"", TRtfWord::Other},
  };
  for (const TWordCase& c : cases)
    EXPECT_EQ(static_cast<int>(vcl::RtfWordOf(c.Name)), static_cast<int>(c.Expected))
        << "\\" << c.Name;
}

// ---- tables in the guard's own form ----

// What the guard writes for the engine from tables in and out of step: the rows of the document
// as a reader of the format reads them, each in the one form of rows whose effect on the engine
// was measured. Split at every offset, the form is the same.
TEST(RtfTableWriter, RowsAreWrittenInOneForm) {
  struct TFormCase {
    const char* Name;
    std::string Document;
    std::string Form;
  };
  const std::string row = "\\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell b\\cell \\row ";
  const std::vector<TFormCase> cases = {
      // well formed: the document's own definitions, before the cells
      {"a row of two cells", Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard"),
       Doc(row + "\\pard")},
      {"definitions repeated before the row end",
       Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\trowd\\cellx1000\\cellx2000\\row "
           "\\pard"),
       Doc(row + "\\pard")},
      {"more definitions than cells stay",
       Doc("\\trowd\\cellx500\\cellx900\\intbl a\\cell\\row\\pard"),
       Doc("\\trowd\\cellx500\\cellx900 \\intbl\\itap1 a\\cell \\row \\pard")},
      {"definitions made strictly increasing",
       Doc("\\trowd\\cellx3000\\cellx1000\\intbl a\\cell b\\cell\\row\\pard"),
       Doc("\\trowd\\cellx3000\\cellx4000 \\intbl\\itap1 a\\cell b\\cell \\row \\pard")},
      {"a nested row, as word processors write it",
       Doc("\\trowd\\cellx4000\\pard\\intbl\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd"
           "\\cellx2000\\nestrow}{\\nonesttables\\par}\\pard\\intbl out\\cell\\row\\pard"),
       Doc("\\pard \\trowd\\cellx4000 \\intbl\\itap2 in\\nestcell "
           "{\\*\\nesttableprops \\intbl\\itap2 "
           "{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}}{\\nonesttables\\par}"
           "\\pard \\intbl\\itap1 "
           "out\\cell \\row \\pard")},
      // out of step: the reproducers
      {"\\itap1 after the definitions",
       "{\\rtf1\\trowd\\cellx1000\\itap1 a\\cell b\\cell c\\cell\\row}",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl\\itap1 a\\cell b\\cell c\\cell "
       "\\row }"},
      {"cells at a nested level without a row", "{\\rtf1\\itap2\\cellx1000\\cell\\cell\\cell}",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl\\itap1 \\cell \\cell \\cell \\row "
       "}"},
      {"a row end at level 3 after a first-level cell",
       "{\\rtf1\\trowd\\cellx1500\\intbl one\\cell\\itap3 \\row}",
       "{\\rtf1 \\trowd\\cellx1500 \\intbl\\itap1 one\\cell \\row }"},
      {"\\u65 before \\cell", "{\\rtf1\\itap1\\cell\\u65 \\cell\\cellx}",
       "{\\rtf1 \\trowd\\cellx0\\cellx1000 \\intbl\\itap1 \\cell \\uc0\\u65 \\cell \\row }"},
      {"a row end and text at level 0 are out of any row",
       "{\\rtf1\\row\\cellx\\par\\cell\\u\\cell}", "{\\rtf1 \\par \\uc0\\u }"},
      {"a row end, a paragraph end and text in the table",
       Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par after"),
       Doc(row + "\\pard \\par \\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 after\\cell "
                 "\\row ")},
      {"a row left open at the end", Doc("\\trowd\\cellx1000\\intbl a\\cell b"),
       Doc("\\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell b\\cell \\row ")},
      {"a row that began in a group ends with it",
       Doc("{\\trowd\\cellx1000\\intbl a\\cell} b\\cell\\row"),
       Doc("{\\trowd\\cellx1000 \\intbl\\itap1 a\\cell \\row }\\trowd\\cellx1000 \\intbl\\itap1  "
           "b\\cell \\row ")},
      {"table words in a skipped destination left out", Doc("{\\*\\unknown \\cell\\row}x"),
       Doc("{\\*\\unknown }x")},
      // a destination in the middle of the row's group: the engine skips the rest of the group
      // with it, so the row ends before it
      {"a row's group skipped from a destination on",
       "{\\rtf1{\\intbl a\\cell b\\objdata c\\cell}\\par x}",
       "{\\rtf1{\\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell b\\cell \\row \\objdata c}"
       "\\pard \\par \\trowd\\cellx1000 \\intbl\\itap1 x\\cell \\row }"},
      // after \\*, text or a group is a destination that the engine skips too
      {"text right after \\* hides the rest of its group",
       "{\\rtf1\\intbl a\\cell {\\* \\row}b\\cell\\row}",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell {\\* }b\\cell \\row }"},
      {"a group right after \\* is skipped", "{\\rtf1\\intbl a\\cell{\\*{\\cell}b}\\row}",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell {\\*{}b}\\cell \\row }"},
      {"a \\* that its group ends is left out",
       "{\\rtf1 x{\\intbl a\\cell{\\*}b\\cell\\row}c\\par}",
       "{\\rtf1 x{\\trowd\\cellx1000\\cellx2000 \\intbl\\itap1 a\\cell {}b\\cell \\row }\\trowd"
       "\\cellx1000 \\intbl\\itap1 c\\par\\cell \\row }"},
      {"the row ends before the \\* of the destination",
       "{\\rtf1{\\intbl\\itap2 a\\nestcell b\\*\\foo c\\nestcell}}",
       "{\\rtf1{\\trowd\\cellx1000 \\intbl\\itap2 a\\nestcell b\\nestcell \\intbl\\itap2 "
       "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\intbl\\itap1 \\cell \\row "
       "\\*\\foo c}}"},
  };
  for (const TFormCase& c : cases) {
    const TVerdict whole = VerdictOf(vcl::WineRichEditLimits(), c.Document, {});
    EXPECT_EQ(whole.Violation, TRtfViolation::None) << c.Name;
    EXPECT_EQ(whole.Canonical, c.Form) << c.Name;
    for (size_t cut = 1; cut < c.Document.size(); ++cut)
      EXPECT_EQ(VerdictOf(vcl::WineRichEditLimits(), c.Document, {cut}).Canonical, whole.Canonical)
          << c.Name << ", split at " << cut;
  }
}

// The documents through the guard into a real control: under Wine each loads, and shows
// the text of the cells as a reader of the format reads them, where the bare engine crashes or
// drops some of it.
TEST(RtfTableWriter, TablesOutOfStepLoadAndShowTheirCells) {
  const std::optional<bool> loads = OnWineLoads(true);
  ExpectLoads({
      {"three cells, two \\cellx",
       Doc("\\trowd\\cellx1000\\cellx2000" + Repeat("\\intbl c\\cell", 3) + "\\row\\pard after"),
       loads, L"c\tc\tc\t"},
      {"a row end, text, a paragraph end", Doc("\\intbl a\\cell\\row x\\par"), loads, L"x"},
      {"\\itap1 after the definitions",
       "{\\rtf1\\trowd\\cellx1000\\itap1 a\\cell b\\cell c\\cell\\row}", loads, L"a\tb\tc\t"},
      {"\\cellx without values at level 3",
       "{\\rtf1\\cellx\\cellx\\itap3 \\nestcell\\nestrow\\cell \\cell \\cell}", loads, nullptr},
      {"a row end, then a cell and \\u", "{\\rtf1\\row\\cellx\\par\\cell\\u\\cell}", loads,
       nullptr},
      {"a style sheet, then \\u65536 in a cell",
       "{\\rtf{\\stylesheet{}}\\cellx29173 \\intbl {}{}\\cell \\u65536\\cell }", loads, nullptr},
      {"cells at a nested level without a row", "{\\rtf1\\itap2\\cellx1000\\cell\\cell\\cell}",
       loads, nullptr},
      {"\\itap5 and cells", "{\\rtf\\itap5\\cellx\\cell\\cell\\cell}", loads, nullptr},
      {"a row end at level 3", "{\\rtf1\\trowd\\cellx1500\\intbl one\\cell\\itap3 \\row}", loads,
       L"one"},
      {"\\u65 before \\cell", "{\\rtf1\\itap1\\cell\\u65 \\cell\\cellx}", loads, L"A"},
      {"nested cells after \\pard", "{\\rtf1\\itap1\\cell\\pard\\nestcell\\nestcell\\cellx}", loads,
       nullptr},
      {"a row end at level 2, then a nested cell",
       "{\\rtf1\\itap1\\cell\\itap2\\row\\nestcell\\cellx5}", loads, nullptr},
      {"a cell, then text at level 2 and a paragraph end",
       "{\\rtf1\\cellx4\\intbl o\\cell t\\itap2\\par}", loads, L"t"},
      {"an object's result before definitions",
       "{\\rtf1 \\trowd\\cellx1000 {\\object{\\result r}}{\\cellx2000\\cellx3000}x\\intbl a\\cell "
       "b\\cell "
       "c\\cell\\row}",
       loads, nullptr},
      {"a colour table without its semicolon after a row",
       "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell "
       "b\\cell\\row{{\\colortbl\\red1}x;}\\par}",
       loads, L"a\tb\t"},
      {"a row of two cells, then a paragraph end and text",
       Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par after"), loads,
       L"after"},
      {"a row of 100 cells", Doc("\\trowd\\intbl " + Repeat("c\\cell ", 100) + "\\row"), loads,
       nullptr},
      {"text after \\intbl0 after a row",
       "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\pard y\\par\\itap0\\intbl0 z\\par w}", loads,
       L"w"},
      {"a row's group skipped from a destination on",
       "{\\rtf1{\\intbl a\\cell b\\objdata c\\cell}\\par x}", loads, L"a\tb\t"},
      {"a row end in a group after \\* and a space",
       "{\\rtf1\\intbl\\nestcell n\\nestcell {\\* \\row \\ltrrow}x}", loads, L"x"},
      {"a nested row's end 31 groups deep",
       "{\\rtf1\\ansi\\pard\\intbl\\itap1 outer a\\cell\\pard\\intbl\\itap2 middle\\nestcell" +
           Repeat("{", 30) + "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}" +
           Repeat("}", 30) +
           "{\\nonesttables \\par}\\pard\\intbl\\itap1 \\cell\\trowd\\cellx3000\\cellx6000"
           "\\row\\pard after\\par}",
       loads, L"after"},
      {"a nested row's group skipped from a \\bin payload on",
       "{\\rtf1{\\intbl\\itap3 a\\nestcell b\\nestcell\\bin8 \\objdata c\\nestcell}\\par x}", loads,
       L"x"},
  });
}

// A level above the engine's deepest is written as the deepest: the engine's time grows with the
// square of the level.
TEST(RtfTableWriter, LevelsAboveTheDeepestAreTheDeepest) {
  const TVerdict got = VerdictOf(vcl::WineRichEditLimits(),
                                 "{\\rtf1 \\intbl\\itap100 a\\nestcell\\nestrow\\cell\\row}", {});
  EXPECT_NE(got.Canonical.find("\\itap64 a\\nestcell"), std::string::npos) << got.Canonical;
  EXPECT_EQ(got.Canonical.find("\\itap65"), std::string::npos) << got.Canonical;
}

// ---- readers of the engine, read as it reads them ----

// Destinations whose readers the engine reads otherwise than the format says, or past their end,
// written so that each ends at its own closing brace; parameters taken modulo 2^32.
TEST(RtfReaders, EachEndsAtItsOwnBrace) {
  struct TReaderCase {
    const char* Name;
    std::string Document;
    std::string Form;
  };
  const std::vector<TReaderCase> cases = {
      // an object is shown as its result, in groups of the body
      {"an object with its result", "{\\rtf1 {\\object\\objemb{\\result r}}{x}}",
       "{\\rtf1 {\\inert \\objemb{\\inert r}}{x}}"},
      {"a result out of any object stays a destination", "{\\rtf1 {\\result r}x}",
       "{\\rtf1 {\\result r}x}"},
      {"an object after \\* stays a destination", "{\\rtf1 {\\*\\object{\\result r}}x}",
       "{\\rtf1 {\\*\\object{\\result r}}x}"},
      // a colour table's last entry gets its semicolon
      {"a colour table without its last semicolon", "{\\rtf1 {\\colortbl;\\red1\\green2}x;}",
       "{\\rtf1 {\\colortbl;\\red1\\green2;}x;}"},
      {"a colour table well formed", "{\\rtf1 {\\colortbl;\\red1;}x}",
       "{\\rtf1 {\\colortbl;\\red1;}x}"},
      // \ucN modulo 2^32, written as \uc0 with the fallback left out
      {"\\uc4294967297 is \\uc1", "{\\rtf1\\uc4294967297 \\u1234 abc}",
       "{\\rtf1\\uc0 \\uc0\\u1234 bc}"},
      {"a negative \\uc skips nothing", "{\\rtf1\\uc-1 \\u1234 abc}",
       "{\\rtf1\\uc0 \\uc0\\u1234 abc}"},
      {"the fallback as \\'hh, then a space", "{\\rtf1\\u8364\\'80 x}", "{\\rtf1\\uc0\\u8364  x}"},
  };
  for (const TReaderCase& c : cases) {
    const TVerdict got = VerdictOf(vcl::WineRichEditLimits(), c.Document, {});
    EXPECT_EQ(got.Violation, TRtfViolation::None) << c.Name;
    EXPECT_EQ(got.Canonical, c.Form) << c.Name;
  }
}

// The layout time of table cells is bounded by the measured square of their paragraphs' lengths,
// summed; text that the engine reads after \* counts, text of a destination that it skips not.
TEST(RtfReaders, CellLayoutIsBoundedByItsMeasuredCost) {
  const auto cell = [](const std::string& text) {
    return Doc("\\trowd\\cellx1000\\intbl " + text + "\\cell\\row");
  };
  struct TCellCase {
    const char* Name;
    std::string Document;
    TRtfViolation Expected;
  };
  const std::vector<TCellCase> cases = {
      {"2049 characters in a cell", cell(Repeat("x", 2049)), TRtfViolation::None},
      {"38,000 characters in a cell", cell(Repeat("x", 38000)), TRtfViolation::None},
      {"40,000 characters in a cell", cell(Repeat("x", 40000)), TRtfViolation::CellTextTooLong},
      {"150 paragraphs of 2047 in a cell", cell(Repeat(Repeat("x", 2047) + "\\par ", 150)),
       TRtfViolation::None},
      {"500 paragraphs of 2000 in a cell", cell(Repeat(Repeat("x", 2000) + "\\par ", 500)),
       TRtfViolation::CellTextTooLong},
      {"40,000 characters after \\*\\b, which the engine reads",
       cell("{\\*\\b " + Repeat("x", 40000) + "}"), TRtfViolation::CellTextTooLong},
      {"40,000 characters in a destination that the engine skips",
       cell("{\\*\\unknowndestination " + Repeat("x", 40000) + "}"), TRtfViolation::None},
      {"40,000 characters outside any table", Doc(Repeat("x", 40000) + "\\par"),
       TRtfViolation::None},
      {"a picture of 200,000 hex digits in a cell",
       cell("{\\*\\shppict{\\pict\\pngblip " + Repeat("89504e47", 25000) + "}}"),
       TRtfViolation::None},
  };
  for (const TCellCase& c : cases) {
    const TVerdict got = VerdictOf(vcl::WineRichEditLimits(), c.Document, {});
    EXPECT_EQ(got.Violation, c.Expected) << c.Name;
  }
}

// A \uc count of 2^32 + 1 skips one character, so the characters after it are counted for the
// memory budget (it once counted nothing, and the budget let 7.8 MB of them through).
TEST(RtfReaders, UnicodeSkipModulo32BitsKeepsTheCounts) {
  const std::string doc =
      "{\\rtf1\\uc4294967297 " + Repeat("\\par\\u1234 " + Repeat("a1", 50), 1000) + "}";
  vcl::TRtfGuard guard(vcl::WineRichEditLimits());
  std::string out;
  ASSERT_TRUE(guard.Accept({reinterpret_cast<const uint8_t*>(doc.data()), doc.size()}, out));
  EXPECT_EQ(guard.Counts().Characters, uint64_t{1000} * (1 + 99));
}

// ---- pictures checked against their own headers ----

// Little-endian fields, for the pictures below.
std::string Le16(uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}
std::string Le32(uint32_t v) {
  return Le16(v & 0xFFFF) + Le16(v >> 16);
}
// A BITMAPINFOHEADER of width x height x bits, uncompressed, then pixels bytes.
std::string Bitmap(int32_t width, int32_t height, uint16_t bits, size_t pixels) {
  return Le32(40) + Le32(static_cast<uint32_t>(width)) + Le32(static_cast<uint32_t>(height)) +
         Le16(1) + Le16(bits) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
         std::string(pixels, '\x7F');
}
// A metafile: its header, the records given, and META_EOF.
std::string Metafile(const std::string& records) {
  const std::string eof = Le32(3) + Le16(0);
  return Le16(1) + Le16(9) + Le16(0x300) +
         Le32(static_cast<uint32_t>((18 + records.size() + 6) / 2)) + Le16(0) + Le32(0) + Le16(0) +
         records + eof;
}
// META_STRETCHDIB around a bitmap.
std::string StretchDib(const std::string& bitmap) {
  const std::string body = Le32(0xCC0020) + Le16(0) + std::string(16, '\0') + bitmap;
  return Le32(static_cast<uint32_t>((6 + body.size() + 1) / 2)) + Le16(0x0F43) + body +
         (body.size() % 2 ? std::string(1, '\0') : "");
}

TEST(RtfPictureCheck, HeadersAgainstTheirData) {
  using vcl::TPictureKind;
  struct TPictureCase {
    const char* Name;
    TPictureKind Kind;
    std::string Data;
    bool Holds;
  };
  const TPictureCase cases[] = {
      // bitmaps
      {"2 x 2 x 24 bits with its 16 bytes", TPictureKind::DeviceIndependentBitmap,
       Bitmap(2, 2, 24, 16), true},
      {"2 x 2 x 24 bits, a byte short", TPictureKind::DeviceIndependentBitmap, Bitmap(2, 2, 24, 15),
       false},
      {"1500 x 1500 x 32 bits and no pixels", TPictureKind::DeviceIndependentBitmap,
       Bitmap(1500, 1500, 32, 0), false},
      {"top-down, 2 x -2 x 8 bits with its palette", TPictureKind::DeviceIndependentBitmap,
       Bitmap(2, -2, 8, 256 * 4 + 8), true},
      {"8 bits without its palette", TPictureKind::DeviceIndependentBitmap, Bitmap(2, 2, 8, 8),
       false},
      {"a width of 0", TPictureKind::DeviceIndependentBitmap, Bitmap(0, 2, 24, 64), false},
      {"a header shorter than it says", TPictureKind::DeviceIndependentBitmap, Le32(40) + "abc",
       false},
      // metafiles
      {"a metafile of no records", TPictureKind::WindowsMetafile, Metafile(""), true},
      {"StretchDIBits of 2 x 2 x 24 with its bits", TPictureKind::WindowsMetafile,
       Metafile(StretchDib(Bitmap(2, 2, 24, 16))), true},
      {"StretchDIBits of 4000 x 4000 x 32 without bits", TPictureKind::WindowsMetafile,
       Metafile(StretchDib(Bitmap(4000, 4000, 32, 0))), false},
      {"a record longer than the metafile", TPictureKind::WindowsMetafile,
       Metafile(Le32(1000) + Le16(0x0201)), false},
      {"not a metafile", TPictureKind::WindowsMetafile, "hello, world, not a metafile", false},
      // formats whose decoders check themselves
      {"PNG data", TPictureKind::Unchecked, "\x89PNG", true},
  };
  for (const TPictureCase& c : cases) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.Data.data());
    EXPECT_EQ(vcl::PictureHoldsWhatItAsks(c.Kind, {bytes, c.Data.size()}), c.Holds) << c.Name;
  }
}

// The guard leaves out a picture that asks for more than it holds, and keeps one that does not;
// its group stays, empty.
TEST(RtfPictureCheck, TheGuardLeavesOutAPictureThatAsksForMore) {
  const auto hex = [](const std::string& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const char c : data) {
      out += kDigits[static_cast<uint8_t>(c) >> 4];
      out += kDigits[static_cast<uint8_t>(c) & 15];
    }
    return out;
  };
  struct TGuardPictureCase {
    const char* Name;
    std::string Picture;
    bool Kept;
  };
  const TGuardPictureCase cases[] = {
      {"a bitmap with its pixels", "\\dibitmap0\\picw2\\pich2 " + hex(Bitmap(2, 2, 24, 16)), true},
      {"a bitmap of 1500 x 1500 x 32 bits without pixels",
       "\\dibitmap0\\picw1500\\pich1500 " + hex(Bitmap(1500, 1500, 32, 0)), false},
      {"a metafile with StretchDIBits of 4000 x 4000 without bits",
       "\\wmetafile8\\picw100\\pich100 " + hex(Metafile(StretchDib(Bitmap(4000, 4000, 32, 0)))),
       false},
      {"a metafile with its bits, split into lines",
       "\\wmetafile8 " + hex(Metafile(StretchDib(Bitmap(2, 2, 24, 16)))).insert(20, "\r\n"), true},
      {"a metafile given as \\bin", "\\wmetafile8\\bin4 abcd", false},
      {"PNG data", "\\pngblip 89504e47", true},
  };
  for (const TGuardPictureCase& c : cases) {
    const std::string doc = Doc("a{\\pict" + c.Picture + "}b");
    const TVerdict whole = VerdictOf(vcl::WineRichEditLimits(), doc, {});
    EXPECT_EQ(whole.Violation, TRtfViolation::None) << c.Name;
    const bool kept = whole.Canonical.find("\\pict") != std::string::npos;
    EXPECT_EQ(kept, c.Kept) << c.Name << ": " << whole.Canonical.substr(0, 200);
    EXPECT_NE(whole.Canonical.find("a{"), std::string::npos) << c.Name;
    for (size_t cut = 1; cut < doc.size(); cut += 7)
      EXPECT_EQ(VerdictOf(vcl::WineRichEditLimits(), doc, {cut}).Canonical, whole.Canonical)
          << c.Name << ", split at " << cut;
  }
}

}  // namespace
