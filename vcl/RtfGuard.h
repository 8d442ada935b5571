// A check on RTF bytes on their way into the rich-edit engine, so that a hostile document fails
// the RTF pass (and loads as plain text) instead of crashing the engine, and with it the program.
//
// The check is a small RTF tokenizer that sees the document chunk by chunk, as it streams, keeps
// its state between chunks and never copies the document. It reads as far as the engine does: to
// the closing brace of the document's outermost group. It enforces the limits of the engine where
// they were measured: Wine's rich-edit engine does not bound its own buffers (the figures, measured
// with tests/experiments/RtfEngineProbe.cpp, are in RtfGuard.cpp), so on Wine the length of a
// control word and its parameter, the group depth as the engine counts it, the font and style
// names that it copies into a stack buffer, the shape of the font table and style sheet that it
// reads them from, and the table nesting level are checked. An engine that was never measured
// gets no check.
//
// On the way it counts what the engine builds from the document (characters, paragraphs, runs,
// control words, groups), which the stream-in's memory budget prices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "ContentCost.h"

namespace vcl {

// The engine's limits; 0 or false: the engine needs no such check.
struct TRtfLimits {
  // The longest control word, in letters, and its longest numeric parameter, in digits: the
  // engine keeps both in one buffer.
  uint32_t MaxControlWordLetters = 0;
  uint32_t MaxParameterDigits = 0;
  // The deepest group nesting, as the engine counts it, the document's own group being 1.
  uint32_t MaxGroupDepth = 0;
  // The longest font or style name, in bytes. Non-zero also means that the engine reads the font
  // table and the style sheet loosely enough to run past their end when they are not well formed,
  // so that they must be well formed.
  uint32_t MaxNameBytes = 0;
  // The highest table nesting level (\itapN).
  uint32_t MaxTableNesting = 0;
  // The engine reads the payload of \binN as RTF instead of skipping N raw bytes, so the payload
  // is checked like the rest of the document.
  bool BinaryPayloadIsRtf = false;
  // The engine counts a group twice when it opens right after \uN, within the characters that
  // \ucN says to skip: it looks at the brace while skipping and then once more.
  bool GroupAfterUnicodeCountsTwice = false;
  // The engine rejects RTF whose outermost group is still open at the end, but only after
  // parsing all of it: such a document is better recognised before the RTF pass.
  bool RejectsCutShortAfterParsing = false;
};

// No limit: what an engine gets whose limits were never measured.
[[nodiscard]] TRtfLimits NoRtfLimits();
// The limits of Wine's rich-edit engine.
[[nodiscard]] TRtfLimits WineRichEditLimits();
// Wine's limits when the program runs on Wine, else none.
[[nodiscard]] TRtfLimits RtfLimitsForThisEngine();

// Which limit a document broke first.
enum class TRtfViolation : uint8_t {
  None,
  ControlWordTooLong,
  ParameterTooLong,
  GroupsTooDeep,
  NameTooLong,
  TableMalformed,       // a font table or style sheet that the engine would read past its end
  TableNestingTooDeep,  // \itapN above the limit
};

class TRtfGuard {
 public:
  explicit TRtfGuard(const TRtfLimits& limits);

  // Checks the next chunk of the document. Returns false once the bytes seen so far break a
  // limit, and from then on for every chunk: the chunk that breaks it must not reach the engine.
  // Bytes after the end of the document are not read.
  [[nodiscard]] bool Accept(std::span<const uint8_t> chunk);

  [[nodiscard]] TRtfViolation Violation() const { return violation_; }
  // The document's outermost group has closed: the engine reads no further.
  [[nodiscard]] bool Ended() const { return ended_; }
  // What the engine builds from the bytes read so far. Text inside destinations that the engine
  // does not show (the font table, pictures and the like) is counted as if it were shown, and
  // text after a format change as a new run even where the format came out the same: the
  // counts err on the side of more.
  [[nodiscard]] const TContentCounts& Counts() const { return counts_; }

 private:
  // The scanner's position inside a token, kept between chunks.
  enum class TScan : uint8_t { Text, Backslash, Letters, Sign, Digits, Hex1, Hex2, Binary };
  // The control words that the check acts on.
  enum class TWord : uint8_t {
    Other,  // a word that changes the format, or nothing the check follows
    F,
    U,
    Uc,
    Bin,
    Itap,
    FontTable,
    StyleSheet,
    AnsiCodePage,
    Paragraph,  // ends a paragraph
    Row,        // ends a table row: the paragraph of its last cell and the row's own
    Tab,
    Character,  // stands for one character of the text
  };
  // What the engine's reader of a font table or style sheet is doing, as far as the check follows
  // it. A table that the reader would leave anywhere but at its own closing brace is refused.
  enum class TReader : uint8_t {
    None,        // no table is being read
    Outer,       // between entries
    Entry,       // inside an entry, before or between its names
    Name,        // inside a run of name text
    EntryClose,  // after an entry's semicolon, before its closing brace
    Skip,        // inside a group that the reader skips, then back in the entry
    StarWord,    // style sheet: after \*, before the destination's word
    SkipEntry,   // style sheet: skipping the rest of an entry that \* began
  };
  enum class TTableKind : uint8_t { Fonts, Styles };
  // Tokens as the engine sees them.
  enum class TToken : uint8_t { Open, Close, Text, Semicolon, Word, Symbol, Star };

  // Capacity for the per-level state that the engine keeps on its group stack; the group-depth
  // limit cannot exceed it when that state is followed.
  static constexpr uint32_t kTrackedLevels = 64;

  void Scan(std::span<const uint8_t> chunk);
  void ScanText(const uint8_t*& p, const uint8_t* end);
  void SkipBinary(const uint8_t*& p, const uint8_t* end);
  [[nodiscard]] bool ScanControl(uint8_t c);
  void ScanBackslash(uint8_t c);
  bool ScanDigit(uint8_t c);
  void ScanHex(uint8_t high, uint8_t low);
  void Fail(TRtfViolation violation);

  void IdentifyWord();
  [[nodiscard]] bool EndControlWord(uint8_t next);
  void ActOnControlWord();
  void OnOpen();
  void OnClose();
  void OnText(uint8_t value, bool escapedByte);
  void OnDiscardedText();
  void OnControl(TToken token);

  void CountCharacter(uint16_t script);
  void CountByte(uint8_t value);
  void CountText(const uint8_t* from, const uint8_t* to);
  void CountEscapedByte(uint8_t value);
  void EndDoubleByte();
  [[nodiscard]] uint16_t ScriptOfByte(uint8_t value);
  void CountParagraphs(uint64_t paragraphs);
  void CountTab();
  void CountFormatChange();

  void StartTable(TTableKind kind);
  void ReadTable(TToken token);
  void ReadFontTable(TToken token);
  void ReadStyleSheet(TToken token);
  void CountNameByte();

  TRtfLimits limits_;
  TRtfViolation violation_ = TRtfViolation::None;

  TScan scan_ = TScan::Text;
  uint32_t letters_ = 0;
  uint32_t digits_ = 0;
  uint64_t magnitude_ = 0;
  bool negative_ = false;
  TWord word_ = TWord::Other;
  char wordStart_[12] = {};  // the first letters, enough to tell the words above apart
  uint8_t hexHigh_ = 0;
  uint64_t binaryLeft_ = 0;

  uint32_t engineDepth_ = 0;  // groups as the engine counts them
  uint32_t unicodeSkip_ = 1;  // \ucN in effect, as the engine restores it from its stack
  uint32_t skipWindow_ = 0;   // characters after \uN that the engine is still skipping
  uint32_t savedUnicodeSkip_[kTrackedLevels + 2] = {};

  TReader reader_ = TReader::None;
  TTableKind tableKind_ = TTableKind::Fonts;
  uint32_t skipLevel_ = 0;
  uint32_t nameBytes_ = 0;
  int8_t flatFontTable_ = -1;  // -1 not known yet, 0 entries in groups, 1 entries without groups

  bool ended_ = false;
  TContentCounts counts_;
  TRunTracker runs_;
  uint64_t formatChangedAt_ = 0;  // bit n: the open group at engine depth n changed the format
  uint32_t fallbackLeft_ = 0;     // characters after \uN that the engine skips, as counted
  // \ansicpgN: the code page of bytes above 127, and of \'hh pairs in a double-byte one.
  uint32_t codePage_ = 1252;
  uint8_t leadByte_ = 0;                // a \'hh that began a double-byte character, 0: none
  uint16_t highByteScripts_[128] = {};  // the script of each byte above 127, once asked; 0: not yet
};

// The guard as the per-chunk filter of the RTF pass: it checks each chunk and gives the counts
// of the document so far.
[[nodiscard]] std::function<bool(std::span<const uint8_t>, TContentCounts&)> RtfGuardFilter(
    const TRtfLimits& limits);

}  // namespace vcl
