// The rich-edit engine's reader of the font table and the style sheet, as the RTF guard follows
// it, and the well-formed table that the guard writes for it.
//
// Wine's engine copies each run of a font or style name into a stack buffer without a bound, and
// reads the two tables so loosely that a malformed one makes it read the body as more entries,
// copying its text into the same buffer. The guard keeps the reader in step instead of refusing
// the document: each token of a table is written as it stands, left out, or written after a token
// that the table lacks, so that the engine reads a well-formed table, and a name run is cut at the
// limit. The figures are in RtfEngineLimits.cpp.
#pragma once

#include <cstdint>

namespace vcl {

class THeaderTableReader {
 public:
  enum class TKind : uint8_t { Fonts, Styles };
  // A token as the table's reader sees it. A tab byte is the word \tab; CR, LF and the \'hh that
  // stand for them are no tokens.
  enum class TToken : uint8_t { Open, Close, Text, Semicolon, Word, FontNumber, Symbol, Star };
  // What the guard does with the token.
  // Anything but Write and CutName mends a malformed table.
  enum class TAction : uint8_t {
    Write,           // as it stands
    CutName,         // not at all: a byte of a name run past the limit
    Leave,           // not at all: a token where the table has none
    LeaveGroup,      // not at all, nor anything up to the group's closing brace
    SemicolonFirst,  // after a ";" that ends the entry
    WordFirst,       // after a control word, which ends a name or names a skipped entry
  };

  explicit THeaderTableReader(uint32_t maxNameBytes) : maxNameBytes_(maxNameBytes) {}

  // \fonttbl or \stylesheet has been read outside a table.
  void Start(TKind kind);
  [[nodiscard]] bool Reading() const { return state_ != TState::None; }
  // The token's fate. For SemicolonFirst and WordFirst the guard writes the extra token and then
  // asks again with the same token.
  [[nodiscard]] TAction Read(TToken token);
  // Inside a group of an entry that the engine skips whole: nothing is copied there.
  [[nodiscard]] bool InSkippedGroup() const { return skipLevel_ > 0; }

 private:
  enum class TState : uint8_t {
    None,        // no table is being read
    Outer,       // between entries
    Entry,       // inside an entry, before or between its names
    Name,        // inside a run of name text
    EntryClose,  // after an entry's semicolon, before its closing brace
    Skip,        // inside a group that the reader skips, then back in the entry
    StarWord,    // style sheet: after \*, before the destination's word
    SkipEntry,   // style sheet: skipping the rest of an entry that \* began
  };

  [[nodiscard]] TAction ReadFonts(TToken token);
  [[nodiscard]] TAction ReadStyles(TToken token);
  [[nodiscard]] TAction ReadSkipped(TToken token, TState after);
  [[nodiscard]] TAction NameByte();

  uint32_t maxNameBytes_;
  TKind kind_ = TKind::Fonts;
  TState state_ = TState::None;
  uint32_t skipLevel_ = 0;
  uint32_t nameBytes_ = 0;
  int8_t flat_ = -1;  // -1 not known yet, 0 entries in groups, 1 entries without groups
};

}  // namespace vcl
