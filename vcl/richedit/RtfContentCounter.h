// What the rich-edit engine builds from an RTF document, counted as the RTF guard reads it, for
// the stream-in's memory budget (beside TPlainTextCounter, which counts plain text): characters,
// paragraph breaks, runs of one format and script, control words and groups, and the length of
// the body's current paragraph, which the engine's layout time depends on.
//
// The guard says for each character whether the engine may show it in the body's paragraph
// (shown); text inside destinations that the engine does not show is counted all the same, and a
// format change starts a run even where the format came out the same: the counts err on the side
// of more.
#pragma once

#include <cstdint>

#include "ContentCost.h"

namespace vcl {

class TRtfContentCounter {
 public:
  // A character of the text, of the script given (ScriptOf).
  void Character(uint16_t script, bool shown);
  // Bytes of text as they stand, in the document's code page.
  void Bytes(const uint8_t* from, const uint8_t* to, bool shown);
  // A byte written as \'hh: in a double-byte code page, two of them make one character.
  void EscapedByte(uint8_t value, bool shown);
  // A lead byte that no second byte followed is a character of its own.
  void EndDoubleByte();
  // A tab: a character and a run of its own.
  void Tab(bool shown);
  // Paragraph breaks (a row end is two).
  void Paragraphs(uint64_t paragraphs);
  void ControlWord() { ++counts_.ControlWords; }
  // A word that may change the character format of the group at depth: the text after it may
  // start a run, and so may the text after the group.
  void FormatChange(uint32_t depth);
  void GroupOpened(uint32_t depth);
  void GroupClosing(uint32_t depth);
  // \ansicpgN: the code page of bytes above 127.
  void SetCodePage(uint32_t codePage);
  // A break that the engine certainly reads ends the body's paragraph.
  void EndParagraph() {
    paragraphCharacters_ = 0;
    layout_.EndParagraph(counts_);
  }

  // The body's paragraph so far, at most, in characters.
  [[nodiscard]] uint64_t ParagraphCharacters() const { return paragraphCharacters_; }
  [[nodiscard]] const TContentCounts& Counts() const { return counts_; }

 private:
  [[nodiscard]] uint16_t ScriptOfByte(uint8_t value);

  TContentCounts counts_;
  TRunTracker runs_;
  TLayoutTracker layout_;
  uint64_t formatChangedAt_ = 0;  // bit n: the open group at depth n changed the format
  uint64_t paragraphCharacters_ = 0;
  uint32_t codePage_ = 1252;
  uint8_t leadByte_ = 0;  // a \'hh that began a double-byte character, 0: none
  bool leadShown_ = false;
  uint16_t highByteScripts_[128] = {};  // the script of each byte above 127, once asked; 0: not yet
};

}  // namespace vcl
