#include "RtfHeaderTables.h"

namespace vcl {

void THeaderTableReader::Start(TKind kind) {
  kind_ = kind;
  state_ = TState::Outer;
  skipLevel_ = 0;
  nameBytes_ = 0;
  flat_ = -1;
}

THeaderTableReader::TAction THeaderTableReader::Read(TToken token) {
  switch (state_) {
    case TState::None:
      return TAction::Write;
    case TState::Skip:
      return ReadSkipped(token, TState::Entry);
    case TState::SkipEntry:
      return ReadSkipped(token, TState::Outer);
    default:
      return kind_ == TKind::Fonts ? ReadFonts(token) : ReadStyles(token);
  }
}

// A group that the reader skips whole: only its braces matter.
THeaderTableReader::TAction THeaderTableReader::ReadSkipped(TToken token, TState after) {
  if (token == TToken::Open) {
    ++skipLevel_;
  } else if (token == TToken::Close && --skipLevel_ == 0) {
    state_ = after;
  }
  return TAction::Write;
}

// The engine copies a name run into its buffer byte by byte; past the limit the bytes are left
// out, and the run goes on.
THeaderTableReader::TAction THeaderTableReader::NameByte() {
  if (nameBytes_ >= maxNameBytes_) return TAction::CutName;
  ++nameBytes_;
  return TAction::Write;
}

// The font table as the engine reads it. Either every entry is a group "{\fN ... name;}", or
// the table holds its entries directly: "\fN ... name;\fM ... name;". Inside an entry the
// engine ignores control words, skips nested groups whole, copies each run of text into its
// name buffer and ends the entry at the semicolon, or at a closing brace right after the name
// (which it then reads again as the entry's or the table's end). After the semicolon of an
// entry in braces it takes the next token as the entry's closing brace, whatever it is. So:
// tokens between entries are left out, as are groups where the table's kind has none; an entry
// that ends without its semicolon gets one; whatever follows an entry's semicolon before its
// brace is left out.
THeaderTableReader::TAction THeaderTableReader::ReadFonts(TToken token) {
  const bool flat = flat_ == 1;
  switch (state_) {
    case TState::Outer:
      if (token == TToken::Close) {
        state_ = TState::None;
        return TAction::Write;
      }
      if (token == TToken::Open) {
        if (flat_ == 1) return TAction::LeaveGroup;
        flat_ = 0;
        state_ = TState::Entry;
        return TAction::Write;
      }
      if (token == TToken::FontNumber && flat_ != 0) {
        flat_ = 1;  // this \fN is the entry's first token
        state_ = TState::Entry;
        return TAction::Write;
      }
      return TAction::Leave;
    case TState::Entry:
      switch (token) {
        case TToken::Semicolon:
          state_ = flat ? TState::Outer : TState::EntryClose;
          return TAction::Write;
        case TToken::Close:
          // The engine would take the next token as the entry's end, or go on reading after the
          // table.
          state_ = flat ? TState::Outer : TState::EntryClose;
          return TAction::SemicolonFirst;
        case TToken::Open:
          skipLevel_ = 1;
          state_ = TState::Skip;
          return TAction::Write;
        case TToken::Text:
          nameBytes_ = 0;
          state_ = TState::Name;
          return NameByte();
        default:
          return TAction::Write;
      }
    case TState::Name:
      switch (token) {
        case TToken::Text:
          return NameByte();
        case TToken::Semicolon:
          state_ = flat ? TState::Outer : TState::EntryClose;
          return TAction::Write;
        case TToken::Close:
          state_ = flat ? TState::None : TState::Outer;
          return TAction::Write;
        default:
          // The token that ended the name is the entry's next token.
          state_ = TState::Entry;
          return ReadFonts(token);
      }
    case TState::EntryClose:
      if (token == TToken::Close) {
        state_ = TState::Outer;
        return TAction::Write;
      }
      return token == TToken::Open ? TAction::LeaveGroup : TAction::Leave;
    default:
      return TAction::Leave;
  }
}

// The style sheet as the engine reads it: nothing but entry groups. Inside an entry it ignores
// control words, skips nested groups whole, copies runs of text into its name buffer and drops
// the token that ends a run, and ends the entry at the semicolon, after which it takes the next
// token as the entry's closing brace. An entry that \* begins is skipped whole, from the word
// after \*. Anything else (a closing brace inside an entry, a brace that ends a name, tokens
// between entries) makes it read on past the style sheet, so: tokens between entries and after
// an entry's semicolon are left out, an entry that ends without its semicolon gets one, a name
// that a group would end is ended by a control word first, and \* followed by anything but a
// word gets a word to name the skipped entry.
THeaderTableReader::TAction THeaderTableReader::ReadStyles(TToken token) {
  switch (state_) {
    case TState::Outer:
      if (token == TToken::Close) {
        state_ = TState::None;
        return TAction::Write;
      }
      if (token == TToken::Open) {
        state_ = TState::Entry;
        return TAction::Write;
      }
      return TAction::Leave;
    case TState::Entry:
      switch (token) {
        case TToken::Semicolon:
          state_ = TState::EntryClose;
          return TAction::Write;
        case TToken::Star:
          state_ = TState::StarWord;
          return TAction::Write;
        case TToken::Open:
          skipLevel_ = 1;
          state_ = TState::Skip;
          return TAction::Write;
        case TToken::Close:
          state_ = TState::EntryClose;
          return TAction::SemicolonFirst;
        case TToken::Text:
          nameBytes_ = 0;
          state_ = TState::Name;
          return NameByte();
        default:
          return TAction::Write;
      }
    case TState::Name:
      switch (token) {
        case TToken::Text:
          return NameByte();
        case TToken::Semicolon:
          state_ = TState::EntryClose;
          return TAction::Write;
        case TToken::Open:
          state_ = TState::Entry;  // the word written first ends the name, and is dropped
          return TAction::WordFirst;
        case TToken::Close:
          state_ = TState::EntryClose;
          return TAction::SemicolonFirst;
        default:
          state_ = TState::Entry;  // the token that ended the name is dropped
          return TAction::Write;
      }
    case TState::EntryClose:
      if (token == TToken::Close) {
        state_ = TState::Outer;
        return TAction::Write;
      }
      return token == TToken::Open ? TAction::LeaveGroup : TAction::Leave;
    case TState::StarWord:
      // The engine takes one token after \* and skips the rest of the entry's group from there;
      // a brace in that place would throw its count of levels off.
      skipLevel_ = 1;
      state_ = TState::SkipEntry;
      return token == TToken::Word || token == TToken::FontNumber ? TAction::Write
                                                                  : TAction::WordFirst;
    default:
      return TAction::Leave;
  }
}

}  // namespace vcl
