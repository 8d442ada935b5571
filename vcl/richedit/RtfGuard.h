// The RTF guard: what stands between the document's bytes and the rich-edit engine, so that no
// document crashes the engine, and with it the program.
//
// The guard is an RTF tokenizer that reads the document chunk by chunk, as it streams, keeps its
// state between chunks and never copies the document. Where the engine's reading was measured
// (Wine's rich-edit engine, with tests/experiments/RtfEngineProbe.cpp; the figures are in
// RtfEngineLimits.cpp), the guard does not hand the engine the document's bytes: it hands it its
// own reading of them, written out again. Every token goes out in one form whose meaning for the
// engine was measured: a control symbol that the engine reads as text goes out as that text, a
// NUL byte as the space that the engine makes of it, a word or parameter too long for the
// engine's token buffer as the word or the value that the engine would take. So the engine never
// reads a byte that the guard read otherwise. Where the engine cannot survive what a document
// says, the form written out is one that it survives, and says the same as far as it can: a font
// or style name cut to a safe length, a font table or style sheet written well formed, \uN after
// \uc0 with its fallback left out by the guard (so that the engine's skip can take nothing else),
// an object as its result in groups of the body, a colour table's last entry ended, a picture
// that asks for more data than it holds left out. No table word of the document reaches the
// engine: the table writer (RtfTableWriter.h) writes every row in one form of its own. Nothing
// after the document's outermost group is handed over: the engine reads no further. What is left
// refused is what the engine was measured to fail on and no rewriting keeps: groups nested deeper
// than its stack, a broken \' escape, and table cells whose layout would take it too long.
//
// An engine whose reading was never measured is handed the document's bytes as they are, and the
// guard refuses only what breaks the limits that it is given.
//
// On the way the guard counts what the engine builds from the document (characters, paragraphs,
// runs, control words, groups, the layout work of each paragraph), which the stream-in's memory
// budget prices (RtfContentCounter.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ContentCost.h"
#include "RtfContentCounter.h"
#include "RtfControlWords.h"
#include "RtfEngineLimits.h"
#include "RtfHeaderTables.h"
#include "RtfPictureCheck.h"
#include "RtfTableWriter.h"

namespace vcl {

// Which limit a document broke first.
enum class TRtfViolation : uint8_t {
  None,
  ControlWordTooLong,
  ParameterTooLong,
  GroupsTooDeep,
  NameTooLong,
  TableMalformed,       // a font table or style sheet that the engine would read past its end
  TableNestingTooDeep,  // \itapN above the limit
  CellTextTooLong,      // paragraphs in table cells that the engine would take too long to lay out
  BrokenHexEscape,      // \' without two hex digits, where the engine stops and fails the pass
};

// What the canonical form changed, one bit each. The first ones keep the engine's reading as it
// was: only the form differs. The others change it where the engine would have misread the
// document or not survived it.
enum TRtfRewrite : uint32_t {
  kRewroteTextSymbol = 1u << 0,     // \: written as the ':' that the engine reads it as
  kRewroteNulByte = 1u << 1,        // a NUL byte written as the space that the engine reads it as
  kRewroteLongWord = 1u << 2,       // a control word cut to the letter limit: unknown either way
  kRewroteLongParameter = 1u << 3,  // a parameter written as the 32-bit value the engine takes
  kRewroteName = 1u << 5,           // a font or style name cut to the limit
  kRewroteHeaderTable = 1u << 6,    // a font table or style sheet written well formed
  kRewroteCells = 1u << 7,          // table rows written in the guard's own form (RtfTableWriter.h)
  kRewroteUnicode = 1u << 10,       // \ucN written as \uc0, the \uN fallback left out
  kRewroteObject = 1u << 11,        // an object written as its result, in a group of the body
  kRewrotePicture = 1u << 12,       // a picture that asks for more data than it holds left out
  kRewroteStar = 1u << 13,          // a \* that its group ends without a word left out
};
// The rewrites that keep the engine's reading of the document.
inline constexpr uint32_t kRewritesKeepingTheReading = kRewroteTextSymbol | kRewroteNulByte |
                                                       kRewroteLongWord | kRewroteLongParameter |
                                                       kRewroteUnicode;

class TRtfGuard {
 public:
  explicit TRtfGuard(const TRtfLimits& limits);
  ~TRtfGuard();
  TRtfGuard(TRtfGuard&&) noexcept;
  TRtfGuard& operator=(TRtfGuard&&) noexcept;

  // Reads the next chunk of the document and appends to out what the engine is to be given for
  // it. Returns false once the bytes read so far break a limit, and from then on for every
  // chunk: nothing of the chunk that breaks it may reach the engine. The bytes of a token that
  // the chunk leaves unfinished are held back until it ends.
  [[nodiscard]] bool Accept(std::span<const uint8_t> chunk, std::string& out);
  // The document has ended: appends what was held back.
  [[nodiscard]] bool Finish(std::string& out);

  [[nodiscard]] TRtfViolation Violation() const { return violation_; }
  // The document's outermost group has closed: the engine reads no further.
  [[nodiscard]] bool Ended() const { return ended_; }
  // What the canonical form changed so far (TRtfRewrite bits); none where the document goes as it
  // is.
  [[nodiscard]] uint32_t Rewrites() const {
    return limits_.CanonicalForm && violation_ == TRtfViolation::None ? rewrites_ : 0;
  }
  // What the engine builds from the bytes read so far. Text inside destinations that the engine
  // does not show (the font table, pictures and the like) is counted as if it were shown, and
  // text after a format change as a new run even where the format came out the same: the
  // counts err on the side of more.
  [[nodiscard]] const TContentCounts& Counts() const { return counter_.Counts(); }

 private:
  // The scanner's position inside a token, kept between chunks.
  enum class TScan : uint8_t { Text, Backslash, Letters, Sign, Digits, Hex1, Hex2, Binary };

  void Scan(const uint8_t* p, const uint8_t* end);
  void ScanText(const uint8_t*& p, const uint8_t* end);
  void SkipBinary(const uint8_t*& p, const uint8_t* end);
  [[nodiscard]] bool ScanControl(uint8_t c);
  void ScanBackslash(uint8_t c);
  void ScanDigit(uint8_t c);
  void EndHex(uint8_t high, uint8_t low);
  void EndControlWord(bool delimiterTaken);
  void Fail(TRtfViolation violation);
  void Emit(std::string_view bytes);
  void EmitNow(std::string_view bytes);
  void FlushHeldStar();
  void EmitInserted(std::string_view word);

  void IdentifyWord();
  void ActOnControlWord();
  [[nodiscard]] bool ActOnTableWord(bool hasParameter, int32_t parameter);
  void WriteControlWord(bool hasParameter);
  void OnOpen();
  void OnClose();
  void OnTextByte(uint8_t value, std::string_view form, bool escaped);
  void EndStarWithText();
  void OnSymbol(uint8_t c);
  void OnTab(std::string_view form);
  void OnParagraphBreak(std::string_view form);
  [[nodiscard]] bool ReadByTable(THeaderTableReader::TToken token);
  void StartDrop();
  [[nodiscard]] bool Certain() const;
  [[nodiscard]] bool ReadObjectAsBody();
  void HoldPicture(std::string_view bytes);
  void NotePictureWord();
  void TakePictureData(const uint8_t* from, const uint8_t* to);
  void EndPicture();
  [[nodiscard]] bool CertainlyHidden() const;
  void EndParagraphIfRead();
  void MarkGroupHidden(bool textMayShow = false);

  void CountCharacter(uint16_t script);
  void CountByte(uint8_t value, bool escaped);
  void CountText(const uint8_t* from, const uint8_t* to);
  void CountTab();
  void CountFormatChange();
  void CheckCellParagraph();
  [[nodiscard]] uint64_t CellLayoutWith(uint64_t characters) const;

  TRtfLimits limits_;
  TRtfViolation violation_ = TRtfViolation::None;
  uint32_t rewrites_ = 0;
  std::string* out_ = nullptr;  // where Accept writes, while it runs

  TScan scan_ = TScan::Text;
  std::string token_;      // the control word or symbol being read, as it will be written
  size_t lettersEnd_ = 0;  // where the word's letters end in it
  uint32_t letters_ = 0;
  uint32_t digits_ = 0;
  uint64_t magnitude_ = 0;  // the parameter, followed only as far as the checks need
  uint32_t wrapped_ = 0;    // the parameter modulo 2^32, as the engine reads it
  bool negative_ = false;
  TRtfWord word_ = TRtfWord::Other;
  char wordStart_[20] = {};  // the first letters, enough to tell the words that matter apart
  uint8_t hexHigh_ = 0;
  uint64_t binaryLeft_ = 0;
  bool starPending_ = false;  // \* was the last token: the next word names a destination
  std::string heldStar_;      // a \* not yet written, with the line ends after it

  // Capacity for the per-level state that the engine keeps on its group stack.
  static constexpr uint32_t kTrackedLevels = 64;

  uint32_t depth_ = 0;       // groups as the engine counts them
  uint32_t hiddenFrom_ = 0;  // the depth of the outermost group that the engine may skip; 0: none
  uint32_t dropDepth_ = 0;   // groups of a group left out still open: nothing of it is written
  bool hiddenMidGroup_ = false;     // the destination that hid it began in the middle of its group
  bool hiddenTextMayShow_ = false;  // it has a reader of its own, which may show its text
  bool groupStart_ = false;         // no token yet in the group just opened (but \*)
  bool wordAtGroupStart_ = false;   // the control word being acted on was its group's first

  uint32_t unicodeSkip_ = 1;  // \ucN in effect, as the engine restores it from its stack
  uint32_t savedUnicodeSkip_[kTrackedLevels + 2] = {};

  std::unique_ptr<THeaderTableReader> reader_;
  std::unique_ptr<TRtfTableWriter> writer_;

  uint32_t objectDepth_ = 0;      // the group of an \object written as a group of the body; 0: none
  uint32_t colorTableDepth_ = 0;  // the group of the colour table being read; 0: none
  bool colorEntryOpen_ = false;   // an entry of it has begun and no ";" ended it

  // A picture being read: what is written for it is held until its group ends, and its data
  // decoded, to be checked against its own headers (RtfPictureCheck.h). At most kPictureBound
  // bytes are held.
  static constexpr size_t kPictureBound = size_t{64} << 20;
  uint32_t pictureDepth_ = 0;  // its group; 0: none
  TPictureKind pictureKind_ = TPictureKind::Unchecked;
  bool pictureUncheckable_ = false;  // its data is \binN raw bytes
  bool pictureDiscard_ = false;      // past the bound, and to be checked: left out
  int pictureNibble_ = -1;
  std::string pictureHeld_;
  std::vector<uint8_t> pictureData_;

  bool ended_ = false;
  bool stopped_ = false;  // the engine stops reading at a malformed \': nothing more is written
  TRtfContentCounter counter_;
  uint64_t cellLayout_ = 0;    // the squares of the cell paragraphs' lengths, summed
  uint32_t fallbackLeft_ = 0;  // characters after \uN that the engine skips, as counted
};

// The guard as the per-chunk filter of the RTF pass: it reads each chunk, appends to out what the
// engine is to be given, and gives the counts of the document so far. An empty chunk is the end
// of the document.
[[nodiscard]] std::function<bool(std::span<const uint8_t>, std::string&, TContentCounts&)>
RtfGuardFilter(const TRtfLimits& limits);

}  // namespace vcl
