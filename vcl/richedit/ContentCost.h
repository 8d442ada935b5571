// What a document costs the rich-edit engine in address space: the things that the engine builds
// from it (characters, paragraphs, runs of one format, control words, groups), counted as the
// document streams in, and what each costs on the engine where that was measured.
#pragma once

#include <cstdint>
#include <string_view>

namespace vcl {

// What the engine builds from a document, as far as a reader of its bytes can tell.
struct TContentCounts {
  uint64_t Characters = 0;    // text characters, not counting paragraph breaks
  uint64_t Paragraphs = 0;    // paragraph breaks
  uint64_t Runs = 0;          // stretches of text of one format within a paragraph; a tab is one
  uint64_t ControlWords = 0;  // RTF only
  uint64_t Groups = 0;        // RTF only
  // The engine's work to lay the text out, which grows with the square of a paragraph's runs:
  // the squares of the paragraphs' shown runs, summed (saturating); and the longest paragraph
  // shown, in characters, which the engine itemises whole.
  uint64_t Layout = 0;
  uint64_t LongestParagraph = 0;
  uint64_t MostTabs = 0;  // in one paragraph shown

  friend bool operator==(const TContentCounts&, const TContentCounts&) = default;
};

// Bytes of address space per thing that the engine builds.
struct TContentCosts {
  uint64_t PerCharacter = 0;
  uint64_t PerParagraph = 0;
  uint64_t PerRun = 0;
  uint64_t PerControlWord = 0;
  uint64_t PerGroup = 0;

  // The most layout work, and the longest paragraph, that the engine is given; 0: no limit.
  uint64_t MaxLayout = 0;
  uint64_t MaxParagraph = 0;
  uint64_t MaxTabs = 0;

  // False for an engine whose costs were never measured: it gets no budget.
  [[nodiscard]] bool Measured() const {
    return PerCharacter != 0 || PerParagraph != 0 || PerRun != 0;
  }
  // The estimated address space that the content takes.
  [[nodiscard]] uint64_t Of(const TContentCounts& counts) const;
  // Whether the engine lays the content out in the time that a window may stay unanswering.
  [[nodiscard]] bool LaysOut(const TContentCounts& counts) const;
};

// Measured under Wine 8.0 (see ContentCost.cpp).
[[nodiscard]] TContentCosts WineRichEditCosts();
// Wine's costs when the program runs on Wine, else none.
[[nodiscard]] TContentCosts ContentCostsForThisEngine();

// The script of a UTF-16 unit, as the engine tells scripts apart when it splits text into runs:
// 0 for a character that belongs with the text on either side (a space, most of the general
// punctuation and symbols from U+2000), otherwise a number for each script (Latin letters,
// digits, other ASCII and Latin-1 punctuation, Greek, Cyrillic, Han, hiragana, katakana and so on).
[[nodiscard]] uint16_t ScriptOf(wchar_t unit);

// The runs of a stretch of text of one format: its first character starts one, and each change
// of script another.
class TRunTracker {
 public:
  // The stretch ends (a format change, a paragraph break, a tab): the next character starts a
  // run.
  void Break() {
    open_ = false;
    script_ = 0;
  }
  // Takes the next character; returns the runs that it starts (0 or 1).
  [[nodiscard]] uint64_t Add(uint16_t script) {
    uint64_t runs = open_ ? 0 : 1;
    open_ = true;
    if (script != 0) {
      if (script_ != 0 && script != script_) runs = 1;
      script_ = script;
    }
    return runs;
  }

 private:
  bool open_ = false;
  uint16_t script_ = 0;  // of the stretch's last character that has one
};

// The layout work of a paragraph as its shown runs grow: kept in counts as they change.
class TLayoutTracker {
 public:
  // A run shown in the paragraph, of characters more.
  void Add(uint64_t runs, uint64_t characters, TContentCounts& counts);
  // A tab: a run and a character of its own.
  void AddTab(TContentCounts& counts);
  // The paragraph ends: the next starts from nothing.
  void EndParagraph(const TContentCounts& counts);

 private:
  uint64_t closed_ = 0;  // the layout of the paragraphs ended
  uint64_t runs_ = 0;    // of the paragraph so far
  uint64_t characters_ = 0;
  uint64_t tabs_ = 0;
};

// Counts plain text as the engine builds it from UTF-16 handed over in pieces: CR, LF and CR LF
// each make one paragraph break; a tab is a run of its own; the text between breaks and tabs
// makes a run, and one more at each change of script.
class TPlainTextCounter {
 public:
  void Count(std::wstring_view text);
  [[nodiscard]] const TContentCounts& Counts() const { return counts_; }

 private:
  TContentCounts counts_;
  wchar_t last_ = 0;
  TRunTracker runs_;
  TLayoutTracker layout_;
};

}  // namespace vcl
