#include "RtfGuard.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <windows.h>

namespace vcl {

namespace {

bool IsLetter(uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(uint8_t c) {
  return c >= '0' && c <= '9';
}

int HexValue(uint8_t c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr uint64_t kLargestParameter = 2147483647;  // and -2147483648 below zero

}  // namespace

TRtfLimits RtfFormatLimits() {
  return {};
}

// Figures measured under Wine 8.0 with tests/experiments/RtfEngineProbe.cpp, each document
// streamed into a RICHEDIT20W window in a child process:
// - Group depth, the document's own group counting 1: 32 loads, 33 crashes (read fault in
//   ME_ReleaseStyle: the engine's group stack has 32 entries). The same wherever the groups are:
//   body, font table, unknown or skipped destinations, pictures, the info group.
// - A group that opens right after \uN, where the engine is still skipping the \ucN fallback
//   characters, is counted twice and its closing brace once: 30 groups of "\u1234{x}" in a row
//   load, 31 crash; "\u1234?{x}" (fallback present) and \uc0 do not drift. CR, LF and NUL are not
//   characters for the skip (they are dropped before it), a control word ends it.
// - Font and style names: 1035 bytes load, 1036 overwrite the reader's return address with
//   bytes of the document (execute fault at 0x41414141 for a name of "A"s). The engine copies
//   a run of name text into a stack buffer without a bound; a control word, a tab or a group
//   ends the run, CR/LF/NUL do not. We allow 512 bytes: half the distance to the overflow, and far
//   more than any face name (GDI keeps 31 characters) or style name with its aliases.
// - The engine's readers of the font table and the style sheet leave the table's group when an
//   entry lacks its semicolon, when a style sheet holds anything but entry groups (a space,
//   a control word, an entry without braces), or when a font entry ends in a control word: they
//   then read the body as entries, and a long run of body text overflows the same buffer. So on
//   Wine the tables must be well formed as below.
// - \binN: the engine does not skip the payload, it tokenizes it: \bin40 followed by 40 opening
//   braces crashes like groups 41 deep.
// - \itapN (table nesting): 8000 loads in 11 s, the time growing with the square of N; from
//   about 1 million the engine crashes. The control documents nesting up to 15 levels.
// - A control word of 1034 letters or a parameter of 1029 digits loads, one more hangs the
//   engine (heap overflow of its token buffer): the format's limits lie far below.
TRtfLimits WineRichEditLimits() {
  TRtfLimits limits;
  limits.MaxGroupDepth = 32;
  limits.MaxNameBytes = 512;
  limits.MaxTableNesting = 15;
  limits.BinaryPayloadIsRtf = true;
  limits.GroupAfterUnicodeCountsTwice = true;
  limits.RejectsCutShortAfterParsing = true;
  return limits;
}

TRtfLimits RtfLimitsForThisEngine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const bool onWine = ntdll && GetProcAddress(ntdll, "wine_get_version");
  return onWine ? WineRichEditLimits() : RtfFormatLimits();
}

TRtfGuard::TRtfGuard(const TRtfLimits& limits) : limits_(limits) {
  // The \uc value that the engine keeps per stack level is followed only this deep.
  if (limits_.GroupAfterUnicodeCountsTwice &&
      (limits_.MaxGroupDepth == 0 || limits_.MaxGroupDepth > kTrackedLevels))
    limits_.MaxGroupDepth = kTrackedLevels;
}

bool TRtfGuard::Accept(std::span<const uint8_t> chunk) {
  if (violation_ == TRtfViolation::None) Scan(chunk);
  return violation_ == TRtfViolation::None;
}

void TRtfGuard::Fail(TRtfViolation violation) {
  if (violation_ == TRtfViolation::None) violation_ = violation;
}

// One pass over the chunk.
void TRtfGuard::Scan(std::span<const uint8_t> chunk) {
  const uint8_t* p = chunk.data();
  const uint8_t* const end = p + chunk.size();
  while (p < end && violation_ == TRtfViolation::None) {
    if (scan_ == TScan::Text)
      ScanText(p, end);
    else if (scan_ == TScan::Binary)
      SkipBinary(p, end);
    else if (ScanControl(*p))
      ++p;
  }
}

// A byte of a control word or symbol. Returns false for a byte that ends a control word without
// being part of it: it is looked at again as text.
bool TRtfGuard::ScanControl(uint8_t c) {
  switch (scan_) {
    case TScan::Backslash:
      ScanBackslash(c);
      return true;
    case TScan::Letters:
      if (IsLetter(c)) {
        if (letters_ < sizeof wordStart_) wordStart_[letters_] = static_cast<char>(c);
        if (++letters_ > limits_.MaxControlWordLetters) Fail(TRtfViolation::ControlWordTooLong);
        return true;
      }
      IdentifyWord();
      negative_ = false;
      digits_ = 0;
      magnitude_ = 0;
      if (c == '-') {
        negative_ = true;
        scan_ = TScan::Sign;
        return true;
      }
      if (IsDigit(c)) {
        scan_ = TScan::Digits;
        return ScanDigit(c);
      }
      return EndControlWord(c);
    case TScan::Sign:
      // A minus without digits: the engine drops it with the word.
      if (!IsDigit(c)) return EndControlWord(c);
      scan_ = TScan::Digits;
      return ScanDigit(c);
    case TScan::Digits:
      return IsDigit(c) ? ScanDigit(c) : EndControlWord(c);
    case TScan::Hex1:
      hexHigh_ = c;
      scan_ = TScan::Hex2;
      return true;
    case TScan::Hex2:
      scan_ = TScan::Text;
      ScanHex(hexHigh_, c);
      return true;
    default:
      return true;
  }
}

void TRtfGuard::ScanBackslash(uint8_t c) {
  if (IsLetter(c)) {
    scan_ = TScan::Letters;
    letters_ = 1;
    wordStart_[0] = static_cast<char>(c);
  } else if (c == '\'') {
    scan_ = TScan::Hex1;
  } else {
    scan_ = TScan::Text;
    if (c == '{' || c == '}' || c == '\\')
      OnText(c);
    else
      OnControl(c == '*' ? TToken::Star : TToken::Symbol);
  }
}

bool TRtfGuard::ScanDigit(uint8_t c) {
  if (++digits_ > limits_.MaxParameterDigits) {
    Fail(TRtfViolation::ParameterTooLong);
    return true;
  }
  magnitude_ = magnitude_ * 10 + (c - '0');
  if (magnitude_ > kLargestParameter + (negative_ ? 1 : 0))
    Fail(TRtfViolation::ParameterOutOfRange);
  // Checked digit by digit: if the next chunk is refused, the engine still ends the word at the
  // end of the stream and acts on it.
  if (word_ == TWord::Itap && !negative_ && limits_.MaxTableNesting != 0 &&
      magnitude_ > limits_.MaxTableNesting)
    Fail(TRtfViolation::TableNestingTooDeep);
  return true;
}

void TRtfGuard::ScanHex(uint8_t high, uint8_t low) {
  const int h = HexValue(high);
  const int l = HexValue(low);
  if (h < 0 || l < 0) {
    // The engine takes both bytes and ends whatever it was reading; inside a table we cannot
    // follow where its reader goes from there.
    if (reader_ != TReader::None) Fail(TRtfViolation::TableMalformed);
    OnText('?');
    return;
  }
  const auto value = static_cast<uint8_t>(h * 16 + l);
  // The engine drops CR, LF and NUL however they are written.
  if (value == '\r' || value == '\n' || value == '\0')
    OnDiscardedText();
  else
    OnText(value);
}

void TRtfGuard::SkipBinary(const uint8_t*& p, const uint8_t* end) {
  const auto take =
      static_cast<size_t>(std::min<uint64_t>(binaryLeft_, static_cast<uint64_t>(end - p)));
  p += take;
  binaryLeft_ -= take;
  if (binaryLeft_ == 0) scan_ = TScan::Text;
}

// Plain text up to the next backslash. Runs of ordinary bytes outside the tables and the \uN
// skip need no attention, so they are passed over without a call per byte.
void TRtfGuard::ScanText(const uint8_t*& p, const uint8_t* end) {
  while (p < end && violation_ == TRtfViolation::None) {
    const uint8_t c = *p++;
    switch (c) {
      case '\\':
        scan_ = TScan::Backslash;
        return;
      case '{':
        OnOpen();
        break;
      case '}':
        OnClose();
        break;
      case '\r':
      case '\n':
      case '\0':
        OnDiscardedText();
        break;
      case '\t':
        // The engine reads a tab as the control word \tab. It is left out of the \uN skip here:
        // treating it as a character could end the skip before a group that the engine counts
        // twice.
        if (reader_ != TReader::None) ReadTable(TToken::Symbol);
        break;
      default:
        if (reader_ == TReader::None && skipWindow_ == 0) {
          while (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n' &&
                 *p != '\0' && *p != '\t')
            ++p;
        } else {
          OnText(c);
        }
        break;
    }
  }
}

void TRtfGuard::IdentifyWord() {
  word_ = TWord::Other;
  if (letters_ > sizeof wordStart_) return;
  const std::string_view name(wordStart_, letters_);
  if (name == "f")
    word_ = TWord::F;
  else if (name == "u")
    word_ = TWord::U;
  else if (name == "uc")
    word_ = TWord::Uc;
  else if (name == "bin")
    word_ = TWord::Bin;
  else if (name == "itap")
    word_ = TWord::Itap;
  else if (name == "fonttbl")
    word_ = TWord::FontTable;
  else if (name == "stylesheet")
    word_ = TWord::StyleSheet;
}

// The byte after a control word: a space is its delimiter and belongs to it; anything else is
// text. Returns whether the byte was used.
bool TRtfGuard::EndControlWord(uint8_t next) {
  scan_ = TScan::Text;
  ActOnControlWord();
  return next == ' ';
}

void TRtfGuard::ActOnControlWord() {
  const bool hasParameter = digits_ > 0;
  const TReader readerBefore = reader_;
  OnControl(TToken::Word);
  switch (word_) {
    case TWord::U:
      if (limits_.GroupAfterUnicodeCountsTwice) skipWindow_ = unicodeSkip_;
      break;
    case TWord::Uc:
      // A missing or negative count is taken as the longest skip: the safe side for the count
      // of groups.
      unicodeSkip_ = hasParameter && !negative_ ? static_cast<uint32_t>(magnitude_) : UINT32_MAX;
      break;
    case TWord::Bin:
      if (!limits_.BinaryPayloadIsRtf && hasParameter && !negative_ && magnitude_ > 0) {
        binaryLeft_ = magnitude_;
        scan_ = TScan::Binary;
      }
      break;
    case TWord::FontTable:
    case TWord::StyleSheet:
      // Inside a table already being read the word is just a word to its reader.
      if (readerBefore == TReader::None && limits_.MaxNameBytes != 0)
        StartTable(word_ == TWord::FontTable ? TTableKind::Fonts : TTableKind::Styles);
      break;
    default:
      break;
  }
}

void TRtfGuard::OnOpen() {
  const bool countsTwice = skipWindow_ > 0;
  skipWindow_ = 0;
  for (int i = countsTwice ? 2 : 1; i > 0; --i) {
    if (engineDepth_ < std::size(savedUnicodeSkip_)) savedUnicodeSkip_[engineDepth_] = unicodeSkip_;
    ++engineDepth_;
  }
  if (limits_.MaxGroupDepth != 0 && engineDepth_ > limits_.MaxGroupDepth)
    Fail(TRtfViolation::GroupsTooDeep);
  if (reader_ != TReader::None) ReadTable(TToken::Open);
}

void TRtfGuard::OnClose() {
  skipWindow_ = 0;
  if (reader_ != TReader::None) ReadTable(TToken::Close);
  // A closing brace never closes more than one level, even right after \uN: the engine makes up
  // for its second look at it.
  if (engineDepth_ > 0) {
    --engineDepth_;
    if (engineDepth_ < std::size(savedUnicodeSkip_)) unicodeSkip_ = savedUnicodeSkip_[engineDepth_];
  }
}

void TRtfGuard::OnText(uint8_t value) {
  if (skipWindow_ > 0) --skipWindow_;
  if (reader_ != TReader::None) ReadTable(value == ';' ? TToken::Semicolon : TToken::Text);
}

// CR, LF and NUL: the engine drops them before anything else sees them.
void TRtfGuard::OnDiscardedText() {}

void TRtfGuard::OnControl(TToken token) {
  skipWindow_ = 0;
  if (reader_ != TReader::None) ReadTable(token);
}

void TRtfGuard::StartTable(TTableKind kind) {
  tableKind_ = kind;
  reader_ = TReader::Outer;
  skipLevel_ = 0;
  nameBytes_ = 0;
  flatFontTable_ = -1;
}

void TRtfGuard::ReadTable(TToken token) {
  if (tableKind_ == TTableKind::Fonts)
    ReadFontTable(token);
  else
    ReadStyleSheet(token);
}

void TRtfGuard::CountNameByte() {
  if (++nameBytes_ > limits_.MaxNameBytes) Fail(TRtfViolation::NameTooLong);
}

// The font table as the engine reads it. Either every entry is a group "{\fN ... name;}", or
// the table holds its entries directly: "\fN ... name;\fM ... name;". Inside an entry the
// engine ignores control words, skips nested groups whole, copies each run of text into its
// name buffer and ends the entry at the semicolon, or at a closing brace right after the name
// (which it then reads again as the entry's or the table's end). After the semicolon of an
// entry in braces it takes the next token as the entry's closing brace, whatever it is.
void TRtfGuard::ReadFontTable(TToken token) {
  const bool flat = flatFontTable_ == 1;
  switch (reader_) {
    case TReader::Outer:
      if (token == TToken::Close) {
        reader_ = TReader::None;
      } else if (token == TToken::Open && flatFontTable_ != 1) {
        flatFontTable_ = 0;
        reader_ = TReader::Entry;
      } else if (token == TToken::Word && word_ == TWord::F && flatFontTable_ != 0) {
        flatFontTable_ = 1;  // this \fN is the entry's first token
        reader_ = TReader::Entry;
      } else {
        Fail(TRtfViolation::TableMalformed);
      }
      break;
    case TReader::Entry:
      switch (token) {
        case TToken::Semicolon:
          reader_ = flat ? TReader::Outer : TReader::EntryClose;
          break;
        case TToken::Close:
          // Ends the entry without the name's brace-back: the engine would take the next token
          // as the entry's end, or go on reading after the table.
          Fail(TRtfViolation::TableMalformed);
          break;
        case TToken::Open:
          skipLevel_ = 1;
          reader_ = TReader::Skip;
          break;
        case TToken::Text:
          nameBytes_ = 0;
          CountNameByte();
          reader_ = TReader::Name;
          break;
        default:
          break;
      }
      break;
    case TReader::Name:
      switch (token) {
        case TToken::Text:
          CountNameByte();
          break;
        case TToken::Semicolon:
          reader_ = flat ? TReader::Outer : TReader::EntryClose;
          break;
        case TToken::Close:
          reader_ = flat ? TReader::None : TReader::Outer;
          break;
        default:
          // The token that ended the name is the entry's next token.
          reader_ = TReader::Entry;
          ReadFontTable(token);
          break;
      }
      break;
    case TReader::EntryClose:
      if (token == TToken::Close)
        reader_ = TReader::Outer;
      else
        Fail(TRtfViolation::TableMalformed);
      break;
    case TReader::Skip:
      if (token == TToken::Open) {
        ++skipLevel_;
      } else if (token == TToken::Close && --skipLevel_ == 0) {
        reader_ = TReader::Entry;
      }
      break;
    default:
      Fail(TRtfViolation::TableMalformed);
      break;
  }
}

// The style sheet as the engine reads it: nothing but entry groups. Inside an entry it ignores
// control words, skips nested groups whole, copies runs of text into its name buffer and drops
// the token that ends a run, and ends the entry at the semicolon, after which it takes the next
// token as the entry's closing brace. An entry that \* begins is skipped whole. Anything else
// (a closing brace inside an entry, a brace that ends a name, tokens between entries) makes it
// read on past the style sheet.
void TRtfGuard::ReadStyleSheet(TToken token) {
  switch (reader_) {
    case TReader::Outer:
      if (token == TToken::Close)
        reader_ = TReader::None;
      else if (token == TToken::Open)
        reader_ = TReader::Entry;
      else
        Fail(TRtfViolation::TableMalformed);
      break;
    case TReader::Entry:
      switch (token) {
        case TToken::Semicolon:
          reader_ = TReader::EntryClose;
          break;
        case TToken::Star:
          reader_ = TReader::StarWord;
          break;
        case TToken::Open:
          skipLevel_ = 1;
          reader_ = TReader::Skip;
          break;
        case TToken::Close:
          Fail(TRtfViolation::TableMalformed);
          break;
        case TToken::Text:
          nameBytes_ = 0;
          CountNameByte();
          reader_ = TReader::Name;
          break;
        default:
          break;
      }
      break;
    case TReader::Name:
      switch (token) {
        case TToken::Text:
          CountNameByte();
          break;
        case TToken::Semicolon:
          reader_ = TReader::EntryClose;
          break;
        case TToken::Open:
        case TToken::Close:
          Fail(TRtfViolation::TableMalformed);
          break;
        default:
          reader_ = TReader::Entry;  // the word that ended the name is dropped
          break;
      }
      break;
    case TReader::EntryClose:
      if (token == TToken::Close)
        reader_ = TReader::Outer;
      else
        Fail(TRtfViolation::TableMalformed);
      break;
    case TReader::Skip:
      if (token == TToken::Open) {
        ++skipLevel_;
      } else if (token == TToken::Close && --skipLevel_ == 0) {
        reader_ = TReader::Entry;
      }
      break;
    case TReader::StarWord:
      // The engine takes one token after \* and skips the rest of the entry's group from there;
      // a brace in that place would throw its count of levels off.
      if (token == TToken::Word) {
        skipLevel_ = 1;
        reader_ = TReader::SkipEntry;
      } else {
        Fail(TRtfViolation::TableMalformed);
      }
      break;
    case TReader::SkipEntry:
      if (token == TToken::Open) {
        ++skipLevel_;
      } else if (token == TToken::Close && --skipLevel_ == 0) {
        reader_ = TReader::Outer;
      }
      break;
    default:
      Fail(TRtfViolation::TableMalformed);
      break;
  }
}

std::function<bool(std::span<const uint8_t>)> RtfGuardFilter(const TRtfLimits& limits) {
  return [guard = TRtfGuard(limits)](std::span<const uint8_t> chunk) mutable {
    return guard.Accept(chunk);
  };
}

}  // namespace vcl
