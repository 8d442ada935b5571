#include "RtfGuard.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <windows.h>

#include "SystemLibrary.h"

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

// A parameter is followed only this far: above it, every check that reads one refuses anyway.
constexpr uint64_t kParameterCeiling = uint64_t{1} << 40;

// Whether the byte begins a double-byte character in the code page (the four of Windows whose
// characters take two bytes).
bool IsLeadByte(uint32_t codePage, uint8_t c) {
  switch (codePage) {
    case 932:
      return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    case 936:
    case 949:
    case 950:
      return c >= 0x81 && c <= 0xFE;
    default:
      return false;
  }
}

}  // namespace

TRtfLimits NoRtfLimits() {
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
// - A control word and its parameter share one token buffer of about 1032 bytes: a word of 1034
//   letters loads and one of 1035 hangs the engine (heap overflow), as do \fs with 1030 digits,
//   or 500 letters with 532 digits. We allow 256 letters and 256 digits, a token of at most 514
//   bytes: half the distance, and far more than any real word (a few dozen letters) or
//   parameter (11 characters). A parameter beyond 32 bits loads ("\fs12345678901").
// - The engine stops at the closing brace of the document's outermost group: groups nested 100
//   deep, a control word of 5000 letters or a font table with a name of 5000 bytes after it
//   load, so the check ends there too.
TRtfLimits WineRichEditLimits() {
  TRtfLimits limits;
  limits.MaxControlWordLetters = 256;
  limits.MaxParameterDigits = 256;
  limits.MaxGroupDepth = 32;
  limits.MaxNameBytes = 512;
  limits.MaxTableNesting = 15;
  limits.BinaryPayloadIsRtf = true;
  limits.GroupAfterUnicodeCountsTwice = true;
  limits.RejectsCutShortAfterParsing = true;
  return limits;
}

TRtfLimits RtfLimitsForThisEngine() {
  return RunsOnWine() ? WineRichEditLimits() : NoRtfLimits();
}

TRtfGuard::TRtfGuard(const TRtfLimits& limits) : limits_(limits) {
  // The \uc value that the engine keeps per stack level is followed only this deep.
  if (limits_.GroupAfterUnicodeCountsTwice &&
      (limits_.MaxGroupDepth == 0 || limits_.MaxGroupDepth > kTrackedLevels))
    limits_.MaxGroupDepth = kTrackedLevels;
}

bool TRtfGuard::Accept(std::span<const uint8_t> chunk) {
  if (violation_ == TRtfViolation::None && !ended_) Scan(chunk);
  return violation_ == TRtfViolation::None;
}

void TRtfGuard::Fail(TRtfViolation violation) {
  if (violation_ == TRtfViolation::None) violation_ = violation;
}

// One pass over the chunk.
void TRtfGuard::Scan(std::span<const uint8_t> chunk) {
  const uint8_t* p = chunk.data();
  const uint8_t* const end = p + chunk.size();
  while (p < end && violation_ == TRtfViolation::None && !ended_) {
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
        if (letters_ < UINT32_MAX) ++letters_;
        if (limits_.MaxControlWordLetters != 0 && letters_ > limits_.MaxControlWordLetters)
          Fail(TRtfViolation::ControlWordTooLong);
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
    if (c == '{' || c == '}' || c == '\\') {
      OnText(c, false);
    } else if (c == '*') {
      OnControl(TToken::Star);
    } else {
      OnControl(TToken::Symbol);
      // A backslash before a line end ends a paragraph; other symbols (\~, \-, \_, \: and the
      // like) stand for a character.
      if (c == '\r' || c == '\n')
        CountParagraphs(1);
      else
        CountCharacter(ScriptOf(c == '~' ? 0xA0 : c == '-' ? 0xAD : c == '_' ? 0x2011 : c));
    }
  }
}

bool TRtfGuard::ScanDigit(uint8_t c) {
  if (digits_ < UINT32_MAX) ++digits_;
  if (limits_.MaxParameterDigits != 0 && digits_ > limits_.MaxParameterDigits) {
    Fail(TRtfViolation::ParameterTooLong);
    return true;
  }
  if (magnitude_ < kParameterCeiling) magnitude_ = magnitude_ * 10 + (c - '0');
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
    OnText('?', false);
    return;
  }
  const auto value = static_cast<uint8_t>(h * 16 + l);
  // The engine drops CR, LF and NUL however they are written.
  if (value == '\r' || value == '\n' || value == '\0')
    OnDiscardedText();
  else
    OnText(value, true);
}

void TRtfGuard::SkipBinary(const uint8_t*& p, const uint8_t* end) {
  const auto take =
      static_cast<size_t>(std::min<uint64_t>(binaryLeft_, static_cast<uint64_t>(end - p)));
  p += take;
  binaryLeft_ -= take;
  if (binaryLeft_ == 0) scan_ = TScan::Text;
}

// Plain text up to the next backslash. Runs of ordinary bytes outside the tables and the \uN
// skip need no attention, so they are counted and passed over without a call per byte.
void TRtfGuard::ScanText(const uint8_t*& p, const uint8_t* end) {
  while (p < end && violation_ == TRtfViolation::None && !ended_) {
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
        fallbackLeft_ = 0;
        CountTab();
        break;
      default:
        if (reader_ == TReader::None && skipWindow_ == 0 && fallbackLeft_ == 0) {
          const uint8_t* const start = p - 1;
          while (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n' &&
                 *p != '\0' && *p != '\t')
            ++p;
          CountText(start, p);
        } else {
          OnText(c, false);
        }
        break;
    }
  }
}

void TRtfGuard::IdentifyWord() {
  struct TNamedWord {
    std::string_view name;
    TWord word;
  };
  static constexpr TNamedWord kWords[] = {
      {"f", TWord::F},
      {"u", TWord::U},
      {"uc", TWord::Uc},
      {"bin", TWord::Bin},
      {"itap", TWord::Itap},
      {"fonttbl", TWord::FontTable},
      {"stylesheet", TWord::StyleSheet},
      {"ansicpg", TWord::AnsiCodePage},
      // \line makes a line break within the paragraph, which costs the engine about as much.
      {"par", TWord::Paragraph},
      {"sect", TWord::Paragraph},
      {"page", TWord::Paragraph},
      {"line", TWord::Paragraph},
      {"cell", TWord::Paragraph},
      {"nestcell", TWord::Paragraph},
      {"row", TWord::Row},
      {"nestrow", TWord::Row},
      {"tab", TWord::Tab},
      {"emdash", TWord::Character},
      {"endash", TWord::Character},
      {"emspace", TWord::Character},
      {"enspace", TWord::Character},
      {"qmspace", TWord::Character},
      {"bullet", TWord::Character},
      {"lquote", TWord::Character},
      {"rquote", TWord::Character},
      {"ldblquote", TWord::Character},
      {"rdblquote", TWord::Character},
      {"zwj", TWord::Character},
      {"zwnj", TWord::Character},
      {"ltrmark", TWord::Character},
      {"rtlmark", TWord::Character},
  };
  word_ = TWord::Other;
  if (letters_ > sizeof wordStart_) return;
  const std::string_view name(wordStart_, letters_);
  for (const TNamedWord& known : kWords) {
    if (known.name == name) {
      word_ = known.word;
      return;
    }
  }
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
  ++counts_.ControlWords;
  switch (word_) {
    case TWord::U:
      // \uN is a signed 16-bit value: a negative N stands for N + 65536.
      CountCharacter(ScriptOf(static_cast<wchar_t>(static_cast<uint16_t>(
          negative_ ? 65536 - static_cast<uint32_t>(magnitude_ & 0xFFFF) : magnitude_))));
      if (limits_.GroupAfterUnicodeCountsTwice) skipWindow_ = unicodeSkip_;
      // The fallback characters that follow are not text; with the count unknown they are
      // counted as text.
      fallbackLeft_ = unicodeSkip_ == UINT32_MAX ? 0 : unicodeSkip_;
      break;
    case TWord::Uc:
      // A missing or negative count is taken as the longest skip: the safe side for the count
      // of groups.
      unicodeSkip_ = hasParameter && !negative_
                         ? static_cast<uint32_t>(std::min<uint64_t>(magnitude_, UINT32_MAX - 1))
                         : UINT32_MAX;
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
    case TWord::AnsiCodePage:
      if (hasParameter && !negative_) {
        codePage_ = static_cast<uint32_t>(std::min<uint64_t>(magnitude_, UINT32_MAX));
        std::fill(std::begin(highByteScripts_), std::end(highByteScripts_), 0);
      }
      break;
    case TWord::Paragraph:
      CountParagraphs(1);
      break;
    case TWord::Row:
      CountParagraphs(2);
      break;
    case TWord::Tab:
      CountTab();
      break;
    case TWord::Character:
      CountCharacter(0);  // dashes, spaces, quotes and marks go with the text around them
      break;
    default:
      CountFormatChange();
      break;
  }
}

void TRtfGuard::OnOpen() {
  const bool countsTwice = skipWindow_ > 0;
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  EndDoubleByte();
  ++counts_.Groups;
  for (int i = countsTwice ? 2 : 1; i > 0; --i) {
    if (engineDepth_ < std::size(savedUnicodeSkip_)) savedUnicodeSkip_[engineDepth_] = unicodeSkip_;
    ++engineDepth_;
    if (engineDepth_ < 64) formatChangedAt_ &= ~(uint64_t{1} << engineDepth_);
  }
  if (limits_.MaxGroupDepth != 0 && engineDepth_ > limits_.MaxGroupDepth)
    Fail(TRtfViolation::GroupsTooDeep);
  if (reader_ != TReader::None) ReadTable(TToken::Open);
}

void TRtfGuard::OnClose() {
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  EndDoubleByte();
  if (reader_ != TReader::None) ReadTable(TToken::Close);
  // A closing brace never closes more than one level, even right after \uN: the engine makes up
  // for its second look at it.
  if (engineDepth_ > 0) {
    // The format goes back to what it was outside the group: text after it is a new run if the
    // group changed it.
    if (engineDepth_ >= 64 || (formatChangedAt_ >> engineDepth_) & 1) runs_.Break();
    --engineDepth_;
    if (engineDepth_ < std::size(savedUnicodeSkip_)) unicodeSkip_ = savedUnicodeSkip_[engineDepth_];
    if (engineDepth_ == 0) ended_ = true;
  }
}

void TRtfGuard::OnText(uint8_t value, bool escapedByte) {
  if (skipWindow_ > 0) --skipWindow_;
  if (fallbackLeft_ > 0)
    --fallbackLeft_;
  else if (escapedByte)
    CountEscapedByte(value);
  else
    CountByte(value);
  if (reader_ != TReader::None) ReadTable(value == ';' ? TToken::Semicolon : TToken::Text);
}

// CR, LF and NUL: the engine drops them before anything else sees them.
void TRtfGuard::OnDiscardedText() {}

void TRtfGuard::OnControl(TToken token) {
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  EndDoubleByte();
  if (reader_ != TReader::None) ReadTable(token);
}

void TRtfGuard::CountCharacter(uint16_t script) {
  EndDoubleByte();
  ++counts_.Characters;
  counts_.Runs += runs_.Add(script);
}

// A byte of text, as it stands or written as \'hh outside a double-byte character.
void TRtfGuard::CountByte(uint8_t value) {
  CountCharacter(ScriptOfByte(value));
}

// A run of text bytes as they stand.
void TRtfGuard::CountText(const uint8_t* from, const uint8_t* to) {
  EndDoubleByte();
  counts_.Characters += static_cast<uint64_t>(to - from);
  // Locals, which the bytes cannot alias, keep the loop out of memory.
  TRunTracker runs = runs_;
  uint64_t started = 0;
  for (; from < to; ++from) started += runs.Add(ScriptOfByte(*from));
  runs_ = runs;
  counts_.Runs += started;
}

// A byte written as \'hh: in a double-byte code page, two of them make one character.
void TRtfGuard::CountEscapedByte(uint8_t value) {
  if (leadByte_ != 0) {
    const char pair[2] = {static_cast<char>(leadByte_), static_cast<char>(value)};
    leadByte_ = 0;
    wchar_t unit = 0;
    const bool decoded = MultiByteToWideChar(codePage_, 0, pair, 2, &unit, 1) == 1;
    CountCharacter(decoded ? ScriptOf(unit) : 0);
  } else if (IsLeadByte(codePage_, value)) {
    EndDoubleByte();
    leadByte_ = value;
  } else {
    CountByte(value);
  }
}

// A lead byte that no second byte followed is a character of its own.
void TRtfGuard::EndDoubleByte() {
  if (leadByte_ == 0) return;
  leadByte_ = 0;
  CountCharacter(0);
}

uint16_t TRtfGuard::ScriptOfByte(uint8_t value) {
  static const std::array<uint16_t, 0x80> kAscii = [] {
    std::array<uint16_t, 0x80> scripts{};
    for (wchar_t c = 0; c < 0x80; ++c) scripts[c] = ScriptOf(c);
    return scripts;
  }();
  if (value < 0x80) return kAscii[value];
  uint16_t& script = highByteScripts_[value - 0x80];
  if (script == 0) {
    const char byte = static_cast<char>(value);
    wchar_t unit = 0;
    const bool decoded = MultiByteToWideChar(codePage_, 0, &byte, 1, &unit, 1) == 1;
    // A byte that decodes to a character without a script is looked up again: rare.
    script = decoded ? ScriptOf(unit) : 0;
  }
  return script;
}

void TRtfGuard::CountParagraphs(uint64_t paragraphs) {
  EndDoubleByte();
  counts_.Paragraphs += paragraphs;
  runs_.Break();
}

void TRtfGuard::CountTab() {
  EndDoubleByte();
  ++counts_.Characters;
  ++counts_.Runs;
  runs_.Break();
}

// Any other control word may change the character format: the text after it may start a run.
void TRtfGuard::CountFormatChange() {
  runs_.Break();
  if (engineDepth_ < 64) formatChangedAt_ |= uint64_t{1} << engineDepth_;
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

std::function<bool(std::span<const uint8_t>, TContentCounts&)> RtfGuardFilter(
    const TRtfLimits& limits) {
  return
      [guard = TRtfGuard(limits)](std::span<const uint8_t> chunk, TContentCounts& counts) mutable {
        const bool accepted = guard.Accept(chunk);
        counts = guard.Counts();
        return accepted;
      };
}

}  // namespace vcl
