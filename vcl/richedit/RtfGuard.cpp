#include "RtfGuard.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <windows.h>

#include "RtfCharacters.h"
#include "RtfControlWords.h"
#include "RtfHeaderTables.h"
#include "RtfTableRows.h"

namespace vcl {

namespace {

// A parameter is followed only this far: above it, every check that reads one refuses anyway.
constexpr uint64_t kParameterCeiling = uint64_t{1} << 40;

// A control word that no reader knows. The engine ignores it, but it ends what every control word
// ends (a \uN skip, a run of a font or style name) and names the destination after \*, which the
// engine then skips. The space is its delimiter, so that whatever follows stays as it was.
constexpr std::string_view kInertWord = "\\inert ";

std::string_view AsText(const uint8_t* p, size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

}  // namespace

TRtfGuard::TRtfGuard(const TRtfLimits& limits)
    : limits_(limits),
      word_(TRtfWord::Other),
      reader_(std::make_unique<THeaderTableReader>(limits.MaxNameBytes)),
      rows_(limits.CanonicalForm ? std::make_unique<TTableRows>(limits.MaxTableNesting) : nullptr) {
  // The \uc value that the engine keeps per stack level is followed only this deep.
  if (limits_.MaxGroupDepth == 0 || limits_.MaxGroupDepth > kTrackedLevels)
    if (limits_.CanonicalForm) limits_.MaxGroupDepth = kTrackedLevels;
  token_.reserve(600);
}

TRtfGuard::~TRtfGuard() = default;
TRtfGuard::TRtfGuard(TRtfGuard&&) noexcept = default;
TRtfGuard& TRtfGuard::operator=(TRtfGuard&&) noexcept = default;

bool TRtfGuard::Accept(std::span<const uint8_t> chunk, std::string& out) {
  out_ = &out;
  const size_t before = out.size();
  if (violation_ == TRtfViolation::None && !ended_ && !stopped_)
    Scan(chunk.data(), chunk.data() + chunk.size());
  if (violation_ != TRtfViolation::None) {
    out.resize(before);
  } else if (!limits_.CanonicalForm) {
    out.append(AsText(chunk.data(), chunk.size()));  // the document as it is
  }
  out_ = nullptr;
  return violation_ == TRtfViolation::None;
}

bool TRtfGuard::Finish(std::string& out) {
  out_ = &out;
  const size_t before = out.size();
  if (violation_ == TRtfViolation::None && !ended_ && !stopped_) {
    // The engine ends a control word at the end of the stream and acts on it.
    switch (scan_) {
      case TScan::Letters:
        IdentifyWord();
        lettersEnd_ = token_.size();
        EndControlWord(false);
        break;
      case TScan::Sign:
      case TScan::Digits:
        EndControlWord(false);
        break;
      case TScan::Backslash:
        if (dropDepth_ == 0) Emit(token_);
        break;
      case TScan::Hex1:
      case TScan::Hex2:
        if (dropDepth_ == 0) Emit(token_);
        stopped_ = true;
        break;
      default:
        break;
    }
  }
  scan_ = TScan::Text;
  token_.clear();
  if (violation_ != TRtfViolation::None) out.resize(before);
  out_ = nullptr;
  return violation_ == TRtfViolation::None;
}

void TRtfGuard::Fail(TRtfViolation violation) {
  if (violation_ == TRtfViolation::None) violation_ = violation;
}

void TRtfGuard::Emit(std::string_view bytes) {
  if (limits_.CanonicalForm && out_) out_->append(bytes);
}

// A word of the guard's own, written where the document has none.
void TRtfGuard::EmitInserted(std::string_view word) {
  Emit(word);
}

// One pass over the chunk.
void TRtfGuard::Scan(const uint8_t* p, const uint8_t* end) {
  while (p < end && violation_ == TRtfViolation::None && !ended_ && !stopped_) {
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
      if (IsRtfLetter(c)) {
        if (letters_ < sizeof wordStart_) wordStart_[letters_] = static_cast<char>(c);
        if (limits_.MaxControlWordLetters != 0 && letters_ >= limits_.MaxControlWordLetters) {
          if (limits_.CanonicalForm)
            rewrites_ |= kRewroteLongWord;  // the letters past the limit are left out
          else
            Fail(TRtfViolation::ControlWordTooLong);
        } else {
          token_ += static_cast<char>(c);
        }
        if (letters_ < UINT32_MAX) ++letters_;
        return true;
      }
      IdentifyWord();
      lettersEnd_ = token_.size();
      negative_ = false;
      digits_ = 0;
      magnitude_ = 0;
      wrapped_ = 0;
      if (c == '-') {
        negative_ = true;
        token_ += '-';
        scan_ = TScan::Sign;
        return true;
      }
      if (IsRtfDigit(c)) {
        scan_ = TScan::Digits;
        ScanDigit(c);
        return true;
      }
      break;
    case TScan::Sign:
      // A minus without digits: the engine drops it with the word.
      if (IsRtfDigit(c)) {
        scan_ = TScan::Digits;
        ScanDigit(c);
        return true;
      }
      break;
    case TScan::Digits:
      if (IsRtfDigit(c)) {
        ScanDigit(c);
        return true;
      }
      break;
    case TScan::Hex1:
      token_ += static_cast<char>(c);
      hexHigh_ = c;
      scan_ = TScan::Hex2;
      return true;
    case TScan::Hex2:
      token_ += static_cast<char>(c);
      scan_ = TScan::Text;
      EndHex(hexHigh_, c);
      return true;
    default:
      return true;
  }
  // The byte after a control word: a space (or a NUL, which the engine reads as one) is its
  // delimiter and belongs to it; anything else is read again as text.
  const bool delimiter = c == ' ' || c == '\0';
  if (c == '\0') rewrites_ |= kRewroteNulByte;
  EndControlWord(delimiter);
  return delimiter;
}

void TRtfGuard::ScanBackslash(uint8_t c) {
  if (IsRtfLetter(c)) {
    token_ += static_cast<char>(c);
    scan_ = TScan::Letters;
    letters_ = 1;
    wordStart_[0] = static_cast<char>(c);
  } else if (c == '\'') {
    token_ += '\'';
    scan_ = TScan::Hex1;
  } else {
    scan_ = TScan::Text;
    if (c == '\0') rewrites_ |= kRewroteNulByte;
    token_ += c == '\0' ? ' ' : static_cast<char>(c);
    OnSymbol(c);
    token_.clear();
  }
}

void TRtfGuard::ScanDigit(uint8_t c) {
  if (digits_ < UINT32_MAX) ++digits_;
  if (limits_.MaxParameterDigits != 0 && digits_ > limits_.MaxParameterDigits) {
    if (!limits_.CanonicalForm) {
      Fail(TRtfViolation::ParameterTooLong);
      return;
    }
    rewrites_ |= kRewroteLongParameter;  // written as its value when the word ends
  } else {
    token_ += static_cast<char>(c);
  }
  if (magnitude_ < kParameterCeiling) magnitude_ = magnitude_ * 10 + (c - '0');
  wrapped_ = wrapped_ * 10u + static_cast<uint32_t>(c - '0');
  // Checked digit by digit where the document goes as it is: if the next chunk is refused, the
  // engine still ends the word at the end of the stream and acts on it.
  if (!limits_.CanonicalForm && word_ == TRtfWord::Itap && !negative_ &&
      limits_.MaxTableNesting != 0 && magnitude_ > limits_.MaxTableNesting)
    Fail(TRtfViolation::TableNestingTooDeep);
}

void TRtfGuard::EndHex(uint8_t high, uint8_t low) {
  const int h = RtfHexValue(high);
  const int l = RtfHexValue(low);
  if (h < 0 || l < 0) {
    if (dropDepth_ > 0) return;  // the engine never sees it
    if (limits_.CanonicalForm) {
      // The engine stops reading here and fails the pass, so the document shows as text either
      // way; but where it stops inside a nested row, it crashes first.
      Fail(TRtfViolation::BrokenHexEscape);
      return;
    }
    // The engine takes both bytes and ends whatever it was reading; inside a table we cannot
    // follow where its reader goes from there.
    if (reader_->Reading()) Fail(TRtfViolation::TableMalformed);
    OnTextByte('?', token_, false);
    return;
  }
  const auto value = static_cast<uint8_t>(h * 16 + l);
  // The engine drops CR, LF and NUL however they are written.
  if (value == '\r' || value == '\n' || value == '\0') {
    if (dropDepth_ == 0) Emit(token_);
  } else {
    OnTextByte(value, token_, true);
  }
}

void TRtfGuard::SkipBinary(const uint8_t*& p, const uint8_t* end) {
  const auto take =
      static_cast<size_t>(std::min<uint64_t>(binaryLeft_, static_cast<uint64_t>(end - p)));
  if (dropDepth_ == 0) Emit(AsText(p, take));
  p += take;
  binaryLeft_ -= take;
  if (binaryLeft_ == 0) scan_ = TScan::Text;
}

// Plain text up to the next backslash. Runs of ordinary bytes outside the tables and the \uN
// skip need no attention, so they are counted, written and passed over without a call per byte.
void TRtfGuard::ScanText(const uint8_t*& p, const uint8_t* end) {
  while (p < end && violation_ == TRtfViolation::None && !ended_ && !stopped_) {
    const uint8_t c = *p++;
    switch (c) {
      case '\\':
        token_.assign(1, '\\');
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
        // The engine drops them before anything else sees them.
        if (dropDepth_ == 0) Emit(AsText(p - 1, 1));
        break;
      case '\0':
        rewrites_ |= kRewroteNulByte;
        OnTextByte(' ', " ", false);
        break;
      case '\t':
        OnTab(AsText(p - 1, 1));
        break;
      default:
        if (!reader_->Reading() && skipWindow_ == 0 && fallbackLeft_ == 0) {
          const uint8_t* const start = p - 1;
          while (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n' &&
                 *p != '\0' && *p != '\t')
            ++p;
          if (dropDepth_ > 0) break;
          groupStart_ = false;
          CountText(start, p);
          if (rows_ && Certain()) rows_->Content();
          Emit(AsText(start, static_cast<size_t>(p - start)));
        } else {
          OnTextByte(c, AsText(p - 1, 1), false);
        }
        break;
    }
  }
}

void TRtfGuard::IdentifyWord() {
  word_ = letters_ > sizeof wordStart_ ? TRtfWord::Other
                                       : RtfWordOf(std::string_view(wordStart_, letters_));
}

void TRtfGuard::EndControlWord(bool delimiterTaken) {
  scan_ = TScan::Text;
  if (delimiterTaken) token_ += ' ';
  ActOnControlWord();
  token_.clear();
  letters_ = 0;
  digits_ = 0;
  negative_ = false;
}

// The guard's form of the word: as it stands, or with a parameter too long written as its value.
void TRtfGuard::WriteControlWord(bool hasParameter) {
  if (hasParameter && limits_.MaxParameterDigits != 0 && digits_ > limits_.MaxParameterDigits) {
    const bool delimited = token_.back() == ' ';
    token_.resize(lettersEnd_);
    token_ += std::to_string(static_cast<int32_t>(negative_ ? 0u - wrapped_ : wrapped_));
    if (delimited) token_ += ' ';
  }
  Emit(token_);
}

void TRtfGuard::ActOnControlWord() {
  if (dropDepth_ > 0) return;
  wordAtGroupStart_ = groupStart_;
  groupStart_ = false;
  const bool hasParameter = digits_ > 0;
  // The value that the engine takes: the digits modulo 2^32, negated after a minus.
  const auto parameter = static_cast<int32_t>(negative_ ? 0u - wrapped_ : wrapped_);
  if (reader_->Reading()) {
    const auto token = word_ == TRtfWord::F ? THeaderTableReader::TToken::FontNumber
                                            : THeaderTableReader::TToken::Word;
    if (!ReadByTable(token)) return;
  }
  skipWindow_ = 0;  // a control word ends the \uN skip, and is read as usual
  fallbackLeft_ = 0;
  counter_.EndDoubleByte();
  counter_.ControlWord();
  const bool afterStar = starPending_;
  starPending_ = false;
  if (afterStar && word_ != TRtfWord::ReadAfterStar) MarkGroupHidden();
  const bool read = Certain();
  switch (word_) {
    case TRtfWord::U:
      // \uN is a signed 16-bit value: a negative N stands for N + 65536.
      CountCharacter(ScriptOf(static_cast<wchar_t>(static_cast<uint16_t>(
          negative_ ? 65536 - static_cast<uint32_t>(magnitude_ & 0xFFFF) : magnitude_))));
      if (rows_ && read) rows_->Content();
      break;
    case TRtfWord::Uc:
      // A missing or negative count is taken as the longest skip: the safe side.
      unicodeSkip_ = hasParameter && !negative_
                         ? static_cast<uint32_t>(std::min<uint64_t>(magnitude_, UINT32_MAX - 1))
                         : UINT32_MAX;
      break;
    case TRtfWord::Bin:
      if (!limits_.BinaryPayloadIsRtf && hasParameter && !negative_ && magnitude_ > 0) {
        binaryLeft_ = magnitude_;
        scan_ = TScan::Binary;
      }
      break;
    case TRtfWord::FontTable:
    case TRtfWord::StyleSheet:
      MarkGroupHidden();
      // Inside a table already being read the word is just a word to its reader.
      if (!reader_->Reading() && limits_.MaxNameBytes != 0)
        reader_->Start(word_ == TRtfWord::FontTable ? THeaderTableReader::TKind::Fonts
                                                    : THeaderTableReader::TKind::Styles);
      break;
    case TRtfWord::AnsiCodePage:
      if (hasParameter && !negative_) {
        counter_.SetCodePage(static_cast<uint32_t>(std::min<uint64_t>(magnitude_, UINT32_MAX)));
      }
      break;
    case TRtfWord::Paragraph:
      OnParagraphBreak(token_);
      return;
    case TRtfWord::Line:
      counter_.Paragraphs(1);
      if (rows_ && read) rows_->Content();
      break;
    case TRtfWord::Cell:
      counter_.Paragraphs(1);
      EndParagraphIfRead();
      break;
    case TRtfWord::Row:
      counter_.Paragraphs(2);
      EndParagraphIfRead();
      break;
    case TRtfWord::Tab:
      CountTab();
      if (rows_ && read) rows_->Content();
      break;
    case TRtfWord::Character:
      CountCharacter(0);  // dashes, spaces, quotes and marks go with the text around them
      if (rows_ && read) rows_->Content();
      break;
    case TRtfWord::Skipped:
    case TRtfWord::OwnReader:
      MarkGroupHidden(word_ == TRtfWord::OwnReader);
      CountFormatChange();
      break;
    case TRtfWord::Itap:
      if (limits_.CanonicalForm && hasParameter && limits_.MaxTableNesting != 0 &&
          parameter > static_cast<int32_t>(limits_.MaxTableNesting)) {
        // Written as the deepest level: the engine's time grows with the square of it. What is
        // above is the level as the engine takes it, modulo 2^32: "\itap2147483648" is a
        // negative level to it, no table, and stays as it is.
        rewrites_ |= kRewroteNesting;
        const bool delimited = token_.back() == ' ';
        token_ = "\\itap" + std::to_string(limits_.MaxTableNesting) + (delimited ? " " : "");
        digits_ = 0;  // the form is written as it now stands
        ActOnTableWord(true, static_cast<int32_t>(limits_.MaxTableNesting));
        Emit(token_);
        return;
      }
      CountFormatChange();
      break;
    default:
      CountFormatChange();
      break;
  }
  if (rows_) {
    ActOnTableWord(hasParameter, parameter);
    CheckCellParagraph();  // \intbl or \itapN may put the paragraph's text into a cell
    if (violation_ != TRtfViolation::None) return;
  }
  WriteControlWord(hasParameter);
  // The characters after \uN that the engine skips. With the count unknown they are counted as
  // text.
  if (word_ == TRtfWord::U) {
    skipWindow_ = unicodeSkip_;
    fallbackLeft_ = unicodeSkip_ == UINT32_MAX ? 0 : unicodeSkip_;
  }
}

// The words that build tables, as the engine's rows see them, and the definitions supplied for
// cells that have none.
void TRtfGuard::ActOnTableWord(bool hasParameter, int32_t parameter) {
  // A destination that begins in the middle of a group may or may not make the engine skip the
  // rest of it: table words there would leave its rows in a state that the guard cannot follow.
  if (hiddenFrom_ != 0 && hiddenMidGroup_) {
    switch (word_) {
      case TRtfWord::InTable:
      case TRtfWord::Itap:
      case TRtfWord::RowDefinition:
      case TRtfWord::CellX:
      case TRtfWord::Cell:
      case TRtfWord::Row:
        Fail(TRtfViolation::TableRowsOutOfStep);
        return;
      default:
        break;
    }
  }
  const bool read = Certain();
  const bool nested = wordStart_[0] == 'n';  // \nestcell, \nestrow
  TTableRows::TSupply supply;
  switch (word_) {
    case TRtfWord::InTable:
      if (hasParameter && parameter == 0)
        rows_->SetLevel(0, read);
      else
        rows_->InTable(read);
      return;
    case TRtfWord::Itap:
      if (hasParameter && parameter >= 0) {
        rows_->SetLevel(static_cast<uint32_t>(parameter), read);
      } else if (hasParameter) {
        // A negative level: the engine keeps the paragraph in its table ("\intbl\itap-2147483648"
        // and a long text hang it as in a cell), so the level may stay what it was.
        rows_->SetLevel(0, false);
      } else {
        rows_->SetLevel(0, false);  // whatever the engine takes for a missing level
        rows_->SetLevel(1, false);
      }
      return;
    case TRtfWord::ParagraphDefaults:
      rows_->Pard(read);
      return;
    case TRtfWord::RowDefinition:
      rows_->NewRowDefinition(read);
      return;
    case TRtfWord::CellX:
      rows_->DefineCell(parameter, read);
      return;
    case TRtfWord::Cell:
      if (!rows_->CellInStep(nested, read)) {
        Fail(TRtfViolation::TableRowsOutOfStep);
        return;
      }
      if (!rows_->CellFits(nested)) {
        Fail(TRtfViolation::TooManyCells);
        return;
      }
      supply = rows_->EndCell(nested, read);
      if (read) rows_->Content();
      break;
    case TRtfWord::Row:
      if (!rows_->RowInStep(nested, read)) {
        Fail(TRtfViolation::TableRowsOutOfStep);
        return;
      }
      if (!rows_->RowFits(nested)) {
        Fail(TRtfViolation::TooManyCells);
        return;
      }
      supply = rows_->EndRow(nested, read);
      break;
    default:
      return;
  }
  EmitSupply(supply);
}

void TRtfGuard::EmitSupply(const TTableRows::TSupply& supply) {
  if (supply.Count == 0) return;
  rewrites_ |= kRewroteCells;
  for (uint32_t i = 0; i < supply.Count; ++i) {
    const int64_t boundary =
        std::clamp<int64_t>(supply.First + int64_t{i} * supply.Step, INT32_MIN, INT32_MAX);
    EmitInserted("\\cellx" + std::to_string(boundary) + " ");
  }
}

// \par, \sect, \page, or a backslash before a line end. Right after a row, with nothing yet in the
// new paragraph, the engine would make a paragraph of a table row that it cannot lay out: the
// paragraph is written out of the table, and the level that the document had is written again
// after it.
void TRtfGuard::OnParagraphBreak(std::string_view form) {
  if (dropDepth_ > 0) return;
  counter_.Paragraphs(1);
  EndParagraphIfRead();
  if (rows_) rows_->ParagraphEnd();
  if (!rows_ || !rows_->ParagraphEndNeedsMending()) {
    Emit(form);
    return;
  }
  rewrites_ |= kRewroteRowParagraph;
  EmitInserted("\\intbl0 ");
  Emit(form);
  const uint32_t level = rows_->LevelGuess();
  if (level == 1)
    EmitInserted("\\intbl ");
  else if (level >= 2)
    EmitInserted("\\intbl\\itap" + std::to_string(level) + " ");
}

void TRtfGuard::OnOpen() {
  if (dropDepth_ > 0) {
    ++dropDepth_;
    return;
  }
  if (reader_->Reading() && !ReadByTable(THeaderTableReader::TToken::Open)) return;
  // A group that opens inside the \uN skip: the engine would count it twice.
  if (skipWindow_ > 0) CloseSkip();
  starPending_ = false;
  fallbackLeft_ = 0;
  if (depth_ < std::size(savedUnicodeSkip_)) savedUnicodeSkip_[depth_] = unicodeSkip_;
  ++depth_;
  counter_.GroupOpened(depth_);
  if (limits_.MaxGroupDepth != 0 && depth_ > limits_.MaxGroupDepth) {
    Fail(TRtfViolation::GroupsTooDeep);
    return;
  }
  groupStart_ = true;
  Emit("{");
}

void TRtfGuard::OnClose() {
  if (dropDepth_ > 0) {
    --dropDepth_;
    return;
  }
  const bool inTable = reader_->Reading();
  if (inTable && !ReadByTable(THeaderTableReader::TToken::Close)) return;
  // The brace that ends a font table or style sheet is the table reader's: the engine does not
  // look at it for the document's end. A table in the document's own group ("{\rtf1\fonttbl
  // {\f0 A;}}") leaves the engine at level 0 reading on, until a brace closes a group there.
  const bool tableEnded = inTable && !reader_->Reading();
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  starPending_ = false;
  counter_.EndDoubleByte();
  if (rows_ && depth_ == 1 && !tableEnded) {
    // The document ends: the engine ends the rows left open, and needs their definitions as at
    // a row end. Where it may not have read what the guard would supply them after, the
    // document is refused.
    TTableRows::TSupply supply;
    if (!rows_->EndDocument(Certain(), supply)) {
      Fail(TRtfViolation::TableRowsOutOfStep);
      return;
    }
    EmitSupply(supply);
  }
  Emit("}");
  if (depth_ == 0) {
    if (limits_.CanonicalForm) ended_ = true;
    return;
  }
  // The format goes back to what it was outside the group: text after it is a new run if the
  // group changed it.
  counter_.GroupClosing(depth_);
  if (hiddenFrom_ == depth_) {
    hiddenFrom_ = 0;
    hiddenMidGroup_ = false;
  }
  --depth_;
  if (depth_ < std::size(savedUnicodeSkip_)) unicodeSkip_ = savedUnicodeSkip_[depth_];
  if (depth_ == 0 && !(tableEnded && limits_.CanonicalForm)) ended_ = true;
}

// A byte of text: as it stands, written as \'hh, one of the control symbols that the engine reads
// as text, or a space for a NUL. form is what is written for it.
void TRtfGuard::OnTextByte(uint8_t value, std::string_view form, bool escaped) {
  if (dropDepth_ > 0) return;
  if (reader_->Reading() && !ReadByTable(value == ';' ? THeaderTableReader::TToken::Semicolon
                                                      : THeaderTableReader::TToken::Text))
    return;
  starPending_ = false;
  groupStart_ = false;
  if (skipWindow_ > 0 && skipWindow_ != UINT32_MAX) --skipWindow_;
  if (fallbackLeft_ > 0)
    --fallbackLeft_;
  else
    CountByte(value, escaped);
  if (rows_ && Certain()) rows_->Content();
  Emit(form);
}

void TRtfGuard::OnSymbol(uint8_t c) {
  if (dropDepth_ > 0) return;
  switch (c) {
    case '{':
    case '}':
    case '\\':
      OnTextByte(c, token_, false);
      return;
    case ':':
      rewrites_ |= kRewroteTextSymbol;
      OnTextByte(':', ":", false);
      return;
    default:
      break;
  }
  const auto token =
      c == '*' ? THeaderTableReader::TToken::Star : THeaderTableReader::TToken::Symbol;
  if (reader_->Reading() && !ReadByTable(token)) return;
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  counter_.EndDoubleByte();
  if (c == '*') {
    starPending_ = true;
    Emit(token_);
    return;
  }
  groupStart_ = false;
  starPending_ = false;
  if (c == '\r' || c == '\n') {
    // A backslash before a line end ends a paragraph.
    OnParagraphBreak(token_);
    return;
  }
  if (c == '~' || c == '-' || c == '_') {
    CountCharacter(ScriptOf(c == '~' ? 0xA0 : c == '-' ? 0xAD : 0x2011));
    if (rows_ && Certain()) rows_->Content();
  }
  Emit(token_);
}

// A tab byte: the engine reads it as \tab.
void TRtfGuard::OnTab(std::string_view form) {
  if (dropDepth_ > 0) return;
  if (reader_->Reading() && !ReadByTable(THeaderTableReader::TToken::Word)) return;
  skipWindow_ = 0;
  fallbackLeft_ = 0;
  starPending_ = false;
  groupStart_ = false;
  CountTab();
  if (rows_ && Certain()) rows_->Content();
  Emit(form);
}

// Ends the \uN skip before a group, with a word that the engine reads as nothing.
void TRtfGuard::CloseSkip() {
  rewrites_ |= kRewroteSkip;
  EmitInserted(kInertWord);
  skipWindow_ = 0;
}

// What the reader of the font table or style sheet does with the token: true when it is written.
// Where the document goes as it is, a token that the reader would not survive is refused.
bool TRtfGuard::ReadByTable(THeaderTableReader::TToken token) {
  for (;;) {
    const THeaderTableReader::TAction action = reader_->Read(token);
    if (action == THeaderTableReader::TAction::Write) return true;
    if (action == THeaderTableReader::TAction::CutName) {
      if (limits_.CanonicalForm)
        rewrites_ |= kRewroteName;
      else
        Fail(TRtfViolation::NameTooLong);
      return false;
    }
    if (!limits_.CanonicalForm) {
      Fail(TRtfViolation::TableMalformed);
      return false;
    }
    rewrites_ |= kRewroteHeaderTable;
    switch (action) {
      case THeaderTableReader::TAction::Leave:
        return false;
      case THeaderTableReader::TAction::LeaveGroup:
        StartDrop();
        return false;
      case THeaderTableReader::TAction::SemicolonFirst:
        // Inside a \uN skip the engine would take the semicolon for a skipped character.
        if (skipWindow_ > 0) CloseSkip();
        Emit(";");
        break;
      case THeaderTableReader::TAction::WordFirst:
        EmitInserted(kInertWord);
        skipWindow_ = 0;
        break;
      default:
        return true;
    }
    // The reader asks again for the same token.
  }
}

// A group that the table has no place for: nothing of it is written.
void TRtfGuard::StartDrop() {
  dropDepth_ = 1;
}

bool TRtfGuard::Certain() const {
  return hiddenFrom_ == 0 && !reader_->Reading();
}

// A group that began with a destination that the engine skips is skipped whole; the text of a
// font table or style sheet goes to the table's reader. Neither is part of the body's paragraph.
// What a destination with a reader of its own shows (a field's result) may be.
bool TRtfGuard::CertainlyHidden() const {
  return (hiddenFrom_ != 0 && !hiddenMidGroup_ && !hiddenTextMayShow_) || reader_->Reading();
}

// The length of the body's paragraph is kept as an upper bound: text that the engine may read
// counts, and only a break that the engine certainly reads ends the paragraph (a \par inside a
// skipped header does not end the paragraph that goes on after it, perhaps into a cell).
void TRtfGuard::EndParagraphIfRead() {
  if (Certain()) counter_.EndParagraph();
}

// The rest of the current group may be skipped by the engine.
void TRtfGuard::MarkGroupHidden(bool textMayShow) {
  if (hiddenFrom_ != 0 || depth_ == 0) return;
  hiddenFrom_ = depth_;
  hiddenMidGroup_ = !wordAtGroupStart_;
  hiddenTextMayShow_ = textMayShow;
}

void TRtfGuard::CountCharacter(uint16_t script) {
  counter_.Character(script, !CertainlyHidden());
  CheckCellParagraph();
}

// The engine's time to lay out a paragraph in a table cell grows with the square of its length.
void TRtfGuard::CheckCellParagraph() {
  if (limits_.MaxCellParagraph != 0 && rows_ && rows_->MayBeInTable() &&
      counter_.ParagraphCharacters() > limits_.MaxCellParagraph)
    Fail(TRtfViolation::CellTextTooLong);
}

void TRtfGuard::CountByte(uint8_t value, bool escaped) {
  if (escaped)
    counter_.EscapedByte(value, !CertainlyHidden());
  else
    counter_.Bytes(&value, &value + 1, !CertainlyHidden());
  CheckCellParagraph();
}

void TRtfGuard::CountText(const uint8_t* from, const uint8_t* to) {
  counter_.Bytes(from, to, !CertainlyHidden());
  CheckCellParagraph();
}

void TRtfGuard::CountTab() {
  counter_.Tab(!CertainlyHidden());
}

// Any other control word may change the character format: the text after it may start a run.
void TRtfGuard::CountFormatChange() {
  counter_.FormatChange(depth_);
}

std::function<bool(std::span<const uint8_t>, std::string&, TContentCounts&)> RtfGuardFilter(
    const TRtfLimits& limits) {
  auto guard = std::make_shared<TRtfGuard>(limits);
  return [guard](std::span<const uint8_t> chunk, std::string& out, TContentCounts& counts) {
    const bool accepted = chunk.empty() ? guard->Finish(out) : guard->Accept(chunk, out);
    counts = guard->Counts();
    return accepted;
  };
}

}  // namespace vcl
