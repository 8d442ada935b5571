// What the memory budget counts and what it estimates: the scripts that split runs, the counts
// of plain text however it is handed over, and the estimate for real documents against what
// Wine's engine was measured to take for them.
#include "ContentCost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Documents.h"
#include "Repeat.h"
#include "RtfGuard.h"
#include "TextEncoding.h"

namespace {

std::string Describe(const vcl::TContentCounts& c) {
  return std::to_string(c.Characters) + " characters, " + std::to_string(c.Paragraphs) +
         " paragraphs, " + std::to_string(c.Runs) + " runs";
}

// Characters that Wine's engine was seen to keep in one run with a Latin letter on either side,
// and characters that it split off (lines of "wo?rd ").
TEST(ContentCost, ScriptsAsTheEngineSplitsRuns) {
  const wchar_t sameRun[] = L" éßıǆʃ…•—“′№™→①─";
  const wchar_t ownRun[] = L",.;(\\{$0«°×§©¿¡µªΩάёאก가丂ぁヽ　、ー０Ａｱ";
  const uint16_t latin = vcl::ScriptOf(L'a');
  for (const wchar_t c : std::wstring_view(sameRun)) {
    const uint16_t script = vcl::ScriptOf(c);
    EXPECT_TRUE(script == 0 || script == latin) << "U+" << std::hex << static_cast<int>(c);
  }
  for (const wchar_t c : std::wstring_view(ownRun)) {
    const uint16_t script = vcl::ScriptOf(c);
    EXPECT_TRUE(script != 0 && script != latin) << "U+" << std::hex << static_cast<int>(c);
  }
  // Runs of one script stay one: "日本語", "にほんご", "カタカナ", "слово", "12345", ",,,,,".
  for (const std::wstring_view word :
       {L"日本語", L"にほんご", L"カタカナ", L"слово", L"12345", L",,,,,"}) {
    for (const wchar_t c : word)
      EXPECT_EQ(vcl::ScriptOf(c), vcl::ScriptOf(word[0]))
          << "U+" << std::hex << static_cast<int>(c);
  }
  // "日本のテキスト" is three.
  EXPECT_NE(vcl::ScriptOf(L'本'), vcl::ScriptOf(L'の'));
  EXPECT_NE(vcl::ScriptOf(L'の'), vcl::ScriptOf(L'テ'));
}

// Plain text counted whole and in pieces split at every unit gives the same counts.
TEST(ContentCost, PlainTextCountsDoNotDependOnThePieces) {
  const struct {
    const char* Name;
    std::wstring_view Text;
    vcl::TContentCounts Counts;
  } cases[] = {
      {"CR LF, CR and LF", L"ab\r\ncd\ref\ngh", {8, 3, 4, 0, 0}},
      {"empty lines", L"\r\n\r\n\n\r", {0, 4, 0, 0, 0}},
      {"tabs", L"\ta\tb\t", {5, 0, 5, 0, 0}},
      {"scripts", L"word, 日本語 word2", {15, 0, 5, 0, 0}},
      {"spaces go with either side", L"a b , , c", {9, 0, 3, 0, 0}},
  };
  for (const auto& c : cases) {
    vcl::TPlainTextCounter whole;
    whole.Count(c.Text);
    EXPECT_EQ(Describe(whole.Counts()), Describe(c.Counts)) << c.Name;
    for (size_t cut = 0; cut <= c.Text.size(); ++cut) {
      vcl::TPlainTextCounter split;
      split.Count(c.Text.substr(0, cut));
      split.Count(c.Text.substr(cut));
      EXPECT_EQ(Describe(split.Counts()), Describe(c.Counts)) << c.Name << ", split at " << cut;
    }
  }
}

// ---- the estimate against the engine ----

using tests::Repeat;

uint64_t EstimateOfRtf(const std::string& document) {
  vcl::TRtfGuard guard(vcl::WineRichEditLimits());
  std::string canonical;
  EXPECT_TRUE(guard.Accept({reinterpret_cast<const uint8_t*>(document.data()), document.size()},
                           canonical));
  return vcl::WineRichEditCosts().Of(guard.Counts());
}

uint64_t EstimateOfText(const std::string& document, UINT codePage) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(document.data());
  const vcl::TTextEncoding encoding = vcl::ProbeByteOrderMark({bytes, document.size()}).Encoding;
  vcl::TPlainTextCounter counter;
  counter.Count(vcl::DecodeText({bytes, document.size()}, encoding, codePage));
  return vcl::WineRichEditCosts().Of(counter.Counts());
}

struct TEstimateCase {
  std::string Name;
  std::function<std::string()> Document;
  bool Rtf;
  uint64_t Measured;  // the fall in free address space, bytes (bench/StreamInMemoryCost)
};

// The estimate must lie within 0.98 to 1.30 of what the engine took, as it does with the costs
// measured (0.99 for the ANSI text to 1.28 for the escaped backslashes): the costs are the upper
// figures, so that it errs on the side of the engine running out, and a cost per character a
// fifth lower or higher falls outside. Measured under Wine 8.0 with bench/StreamInMemoryCost,
// each document streamed into a fresh control without word wrap.
void ExpectEstimatesNearTheMeasured(const std::vector<TEstimateCase>& cases) {
  constexpr double kLeast = 0.98;
  constexpr double kMost = 1.30;
  for (const auto& c : cases) {
    const std::string document = c.Document();
    const uint64_t estimate = c.Rtf ? EstimateOfRtf(document) : EstimateOfText(document, 1252);
    const double ratio = static_cast<double>(estimate) / static_cast<double>(c.Measured);
    EXPECT_GE(ratio, kLeast) << c.Name << ": estimated " << estimate << " bytes, measured "
                             << c.Measured;
    EXPECT_LE(ratio, kMost) << c.Name << ": estimated " << estimate << " bytes, measured "
                            << c.Measured;
  }
}

// Documents that an earlier estimate (34 bytes a byte, 2450 a backslash or line end) refused.
TEST(ContentCost, EstimatesForOrdinaryDocumentsAreNearWhatTheEngineTakes) {
  const std::string japaneseHead =
      "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 ";
  ExpectEstimatesNearTheMeasured({
      {"Japanese RTF, 5 MB",
       [&] {
         return japaneseHead + Repeat(Repeat("\\'82\\'a0", 10) + "\r\n", 5 * (1 << 20) / 82) + "}";
       },
       true, 13'750'272},
      {"Japanese RTF, 6 MB on one line",
       [&] { return japaneseHead + Repeat("\\'82\\'a0", 6 * (1 << 20) / 8) + "}"; }, true,
       16'633'856},
      {"650,000 lines of bold and plain runs",
       [] { return "{\\rtf1" + Repeat("\\b a\\b0 a\r\n", 650'000) + "}"; }, true, 970'215'424},
      {"1.5 MB of escaped backslashes",
       [] { return "{\\rtf1\\ansi " + Repeat("\\\\", 750'000) + "}"; }, true, 15'269'888},
      {"1.5 million empty lines", [] { return std::string(1'500'000, '\n'); }, false,
       2'532'802'560},
  });
}

std::string ReadWholeFile(const std::wstring& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char buffer[64 * 1024];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// The bench's documents, made by its own recipes.
TEST(ContentCost, EstimatesForTheBenchDocumentsAreNearWhatTheEngineTakes) {
  if (GetACP() != 1252) GTEST_SKIP() << "the measured ANSI documents were made in code page 1252";
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring root =
      std::wstring(temp) + L"rtfview-cost-" + std::to_wstring(GetCurrentProcessId());
  const struct {
    const char* Name;
    uint64_t Measured;
  } measured[] = {
      {"text-1mb-utf8", 81'178'624},     {"text-1mb-ansi", 58'945'536},
      {"text-20mb-utf8", 1'606'049'792}, {"text-20mb-ansi", 1'173'405'696},
      {"rtf-1mb", 57'987'072},           {"rtf-5mb", 282'255'360},
      {"rtf-5mb-cut", 1'121'886'208},  // shown as plain text
  };
  std::vector<TEstimateCase> cases;
  for (const auto& recipe : bench::StandardDocuments()) {
    for (const auto& m : measured) {
      if (recipe.Name != m.Name) continue;
      cases.push_back({recipe.Name,
                       [&root, recipe] {
                         const bench::TDocument document = bench::MakeDocument(root, recipe);
                         std::string bytes = ReadWholeFile(document.Path);
                         DeleteFileW(document.Path.c_str());
                         RemoveDirectoryW(document.Directory.c_str());
                         return bytes;
                       },
                       recipe.Format == bench::TDocumentFormat::Rtf && !recipe.CutShort,
                       m.Measured});
    }
  }
  ASSERT_EQ(cases.size(), std::size(measured)) << "a bench document is no longer made";
  ExpectEstimatesNearTheMeasured(cases);
  RemoveDirectoryW(root.c_str());
}

// ---- the layout work ----

// The layout work is the sum over the paragraphs of the square of their runs; the longest
// paragraph is counted in characters. Plain text and RTF (through the guard) alike.
TEST(ContentCost, LayoutIsTheSquaresOfTheParagraphsRuns) {
  struct TLayoutCase {
    const char* Name;
    std::wstring_view Plain;
    std::string Rtf;
    uint64_t Layout;
    uint64_t Longest;
  };
  const TLayoutCase cases[] = {
      {"one run", L"abc", "{\\rtf1 abc}", 1, 3},
      {"four runs in one paragraph", L"a1a1", "{\\rtf1 a1a1}", 16, 4},
      {"two paragraphs of two runs", L"a1\r\na1", "{\\rtf1 a1\\par a1}", 8, 2},
      {"tabs are runs", L"a\t\tb", "{\\rtf1 a\\tab\\tab b}", 16, 4},
      {"empty lines cost nothing", L"\r\n\r\n\r\n", "{\\rtf1 \\par\\par\\par}", 0, 0},
  };
  for (const TLayoutCase& c : cases) {
    vcl::TPlainTextCounter plain;
    plain.Count(c.Plain);
    EXPECT_EQ(plain.Counts().Layout, c.Layout) << c.Name << ", plain";
    EXPECT_EQ(plain.Counts().LongestParagraph, c.Longest) << c.Name << ", plain";
    vcl::TRtfGuard guard(vcl::WineRichEditLimits());
    std::string out;
    ASSERT_TRUE(guard.Accept({reinterpret_cast<const uint8_t*>(c.Rtf.data()), c.Rtf.size()}, out));
    EXPECT_EQ(guard.Counts().Layout, c.Layout) << c.Name << ", RTF";
    EXPECT_EQ(guard.Counts().LongestParagraph, c.Longest) << c.Name << ", RTF";
  }
}

// The engine's limits of layout: within them a document is laid out, beyond them refused.
TEST(ContentCost, LayoutLimitsOfTheEngine) {
  const vcl::TContentCosts costs = vcl::WineRichEditCosts();
  struct TLimitCase {
    const char* Name;
    vcl::TContentCounts Counts;
    bool LaysOut;
  };
  const TLimitCase cases[] = {
      {"1.5 million empty lines", {.Paragraphs = 1'500'000}, true},
      {"a paragraph of 100,000 runs", {.Layout = 10'000'000'000}, true},
      {"a paragraph of 200,000 runs", {.Layout = 40'000'000'000}, false},
      {"a paragraph of 8 Mi characters", {.LongestParagraph = 8u << 20}, true},
      {"a paragraph of 110 MB of NUL bytes", {.LongestParagraph = 110'000'000}, false},
      {"20,000 tabs in a paragraph", {.MostTabs = 20'000}, true},
      {"40,000 tabs in a paragraph", {.MostTabs = 40'000}, false},
  };
  for (const TLimitCase& c : cases) EXPECT_EQ(costs.LaysOut(c.Counts), c.LaysOut) << c.Name;
}

}  // namespace
