#include "ContentCost.h"

#include "RichEditEngine.h"
#include "Unicode.h"

namespace vcl {

uint64_t TContentCosts::Of(const TContentCounts& counts) const {
  return counts.Characters * PerCharacter + counts.Paragraphs * PerParagraph +
         counts.Runs * PerRun + counts.ControlWords * PerControlWord + counts.Groups * PerGroup;
}

// Measured under Wine 8.0 with bench/StreamInMemoryCost: documents of one piece repeated 50,000
// to 4 million times, streamed into an empty control without word wrap, the fall in free address
// space (GlobalMemoryStatusEx) divided by the repetitions:
// - a character: 20 bytes in long runs of letters, 22 to 26 for "\~", "\u12354?", "\'e9",
//   "{a}" and a code page 932 pair "\'82\'a0";
// - a paragraph break: 1690 ("\par " or an empty line of plain text; "\sect", "\page" and "\"
//   before a line end the same); "a\par " 2434, one character and one run more;
// - a run: 720 ("\b a\b0 a" 1494 for two of them with their characters), 780 for a tab;
//   text whose format does not change joins the run before it ("\b a", "{\b a}" and "\f0 a"
//   repeated cost 26 each), unless its script changes (below);
// - "\line " 1075, a table row of one cell 6470 (three paragraphs and a run);
// - a control word or a group that makes nothing: nothing ("{}", "\xyz " and "\b\b0 " 4 million
//   times left the figure as it was).
// The estimate takes the upper figures, so that it errs on the side of the engine running out.
//
// The layout, measured with tests/experiments/RtfEngineProbe.cpp (the load of one document into
// a RICHEDIT20W window in a child process, on this machine under load): one paragraph of
// 100,000 "a1" (200,000 runs) 15.9 s, 200,000 (400,000 runs) 56.4 s, 40,000 (80,000 runs) 3.1 s:
// the time grows with the square of a paragraph's runs, about 3.5e-10 s for each; a run of
// "\b a\b0 a" or a tab costs as much. Through the program, with its window shown, it was more:
// 150 KB of one-line base64 (some 100,000 runs) 11.7 s, 300 KB 50 s, about 1.2e-9 s for each.
// The window may stay unanswering for 30 s at most: we allow the squares of the paragraphs' runs
// to sum to 2e10 (one paragraph of 141,000 runs: 7 s in the engine alone, 24 s through the
// program).
// One paragraph of 400,000 letters loads in 0.55 s, of 16 Mi in 31.6 s, and 100 MB of NUL bytes
// (spaces to the engine) in one paragraph crash its script itemisation: we allow 8 Mi
// characters in a paragraph. Tabs are a cliff of their own: 20,000 in one paragraph load in 1.1 s,
// 30,000 in 1.8 s, and 35,000 hang the engine for more than 60 s (40,000 for more than 120 s);
// we allow 20,000.
TContentCosts WineRichEditCosts() {
  return {.PerCharacter = 26,
          .PerParagraph = 1690,
          .PerRun = 780,
          .PerControlWord = 0,
          .PerGroup = 0,
          .MaxLayout = 20'000'000'000,
          .MaxParagraph = uint64_t{8} << 20,
          .MaxTabs = 20'000};
}

bool TContentCosts::LaysOut(const TContentCounts& counts) const {
  return (MaxLayout == 0 || counts.Layout <= MaxLayout) &&
         (MaxParagraph == 0 || counts.LongestParagraph <= MaxParagraph) &&
         (MaxTabs == 0 || counts.MostTabs <= MaxTabs);
}

void TLayoutTracker::Add(uint64_t runs, uint64_t characters, TContentCounts& counts) {
  runs_ += runs;
  characters_ += characters;
  const uint64_t square = runs_ >= (uint64_t{1} << 32) ? UINT64_MAX : runs_ * runs_;
  counts.Layout = square > UINT64_MAX - closed_ ? UINT64_MAX : closed_ + square;
  if (characters_ > counts.LongestParagraph) counts.LongestParagraph = characters_;
}

void TLayoutTracker::AddTab(TContentCounts& counts) {
  Add(1, 1, counts);
  if (++tabs_ > counts.MostTabs) counts.MostTabs = tabs_;
}

void TLayoutTracker::EndParagraph(const TContentCounts& counts) {
  closed_ = counts.Layout;
  runs_ = 0;
  characters_ = 0;
  tabs_ = 0;
}

TContentCosts ContentCostsForThisEngine() {
  return RunsOnWine() ? WineRichEditCosts() : TContentCosts{};
}

// Measured under Wine 8.0 as above, with lines of "wo?rd " in which ? is the character tried:
// the two runs more that a change of script costs (1360 bytes a piece) came with ASCII
// punctuation and digits, Latin-1 symbols (U+00A1 to U+00BF, U+00D7, U+00F7), combining marks,
// Greek, Cyrillic, Hebrew, Thai, Hangul, Han, kana, CJK punctuation, the ideographic space and
// the fullwidth forms; not with a space, accented Latin letters, IPA or the punctuation and
// symbols from U+2000 to U+2BFF ("…", "—", "“", "™", "→", "①", "─"). Runs of a single script
// ("日本語", "にほんご", "слово", "12345", ",,,,,") stay one, "日本のテキスト" makes three.
uint16_t ScriptOf(wchar_t unit) {
  enum : uint16_t {
    kLatin = 1,
    kDigit,
    kPunctuation,
    kHiragana,
    kKatakana,
    kHan,
    kHangul,
    kCjkPunctuation,
    kFullwidth,
    kSupplementary,
    kOtherBlocks = 0x100
  };
  const auto c = static_cast<uint32_t>(unit);
  if (c == ' ') return 0;
  if (c < 0x80) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return kLatin;
    return c >= '0' && c <= '9' ? kDigit : kPunctuation;
  }
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return kPunctuation;
  if (c < 0x2B0 || (c >= 0x1E00 && c < 0x1F00)) return kLatin;
  if (c >= 0x2000 && c < 0x2C00) return 0;
  if (c >= 0x3000 && c < 0x3040) return kCjkPunctuation;
  if (c >= 0x3040 && c < 0x30A0) return kHiragana;
  if (c >= 0x30A0 && c < 0x3100) return kKatakana;
  if ((c >= 0x3400 && c < 0x4DC0) || (c >= 0x4E00 && c < 0xA000) || (c >= 0xF900 && c < 0xFB00))
    return kHan;
  if (c >= 0xAC00 && c < 0xD7B0) return kHangul;
  if (IsSurrogate(c)) return kSupplementary;
  if (c >= 0xFF00 && c < 0xFFF0) return kFullwidth;
  // Every other block of 128 characters taken for a script of its own.
  return static_cast<uint16_t>(kOtherBlocks + (c >> 7));
}

void TPlainTextCounter::Count(std::wstring_view text) {
  for (const wchar_t unit : text) {
    if (unit == L'\r' || (unit == L'\n' && last_ != L'\r')) {
      ++counts_.Paragraphs;
      runs_.Break();
      layout_.EndParagraph(counts_);
    } else if (unit == L'\t') {
      ++counts_.Characters;
      ++counts_.Runs;
      runs_.Break();
      layout_.AddTab(counts_);
    } else if (unit != L'\n') {
      ++counts_.Characters;
      const uint64_t started = runs_.Add(ScriptOf(unit));
      counts_.Runs += started;
      layout_.Add(started, 1, counts_);
    }
    last_ = unit;
  }
}

}  // namespace vcl
