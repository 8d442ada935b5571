#include "RtfGuard.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <windows.h>

#include "RtfCharacters.h"
#include "RtfControlWords.h"
#include "RtfHeaderTables.h"
#include "RtfPictureCheck.h"
#include "RtfTableWriter.h"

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
      writer_(limits.CanonicalForm
                  ? std::make_unique<TRtfTableWriter>(limits.MaxTableNesting, limits.MaxGroupDepth)
                  : nullptr) {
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
    // A document cut short: the picture and the rows still open are written as they stand.
    if (pictureDepth_ != 0) EndPicture();
    if (writer_ && violation_ == TRtfViolation::None && !stopped_) writer_->Finish(out);
    FlushHeldStar();
  }
  scan_ = TScan::Text;
  token_.clear();
  if (violation_ != TRtfViolation::None) out.resize(before);
  out_ = nullptr;
  return violation_ == TRtfViolation::None;
}

void TRtfGuard::FlushHeldStar() {
  if (heldStar_.empty()) return;
  const std::string star = std::move(heldStar_);
  heldStar_.clear();
  EmitNow(star);
}

void TRtfGuard::Fail(TRtfViolation violation) {
  if (violation_ == TRtfViolation::None) violation_ = violation;
}

// A \* is held, with the line ends after it, until the next token is written: nothing that the
// table writer writes (a row's end, a paragraph's level) may come between \* and its word, or
// the engine would take that word for the destination's name.
void TRtfGuard::Emit(std::string_view bytes) {
  if (!limits_.CanonicalForm || !out_) return;
  if (!heldStar_.empty() && bytes.find_first_not_of("\r\n") == std::string_view::npos) {
    heldStar_.append(bytes);
    return;
  }
  FlushHeldStar();
  EmitNow(bytes);
}

void TRtfGuard::EmitNow(std::string_view bytes) {
  if (pictureDepth_ != 0) {
    HoldPicture(bytes);
    return;
  }
  if (writer_)
    writer_->Write(bytes, *out_);
  else
    out_->append(bytes);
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
        if (!reader_->Reading() && fallbackLeft_ == 0 && colorTableDepth_ == 0) {
          const uint8_t* const start = p - 1;
          while (p < end && *p != '\\' && *p != '{' && *p != '}' && *p != '\r' && *p != '\n' &&
                 *p != '\0' && *p != '\t')
            ++p;
          if (dropDepth_ > 0) break;
          EndStarWithText();
          groupStart_ = false;
          if (writer_ && Certain()) writer_->Content(*out_);
          if (pictureDepth_ != 0 && depth_ == pictureDepth_) TakePictureData(start, p);
          CountText(start, p);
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
  // \uN after \uc0: the engine skips nothing after it, whatever follows.
  // Written with its delimiter: a space after the fallback left out must stay text.
  if (word_ == TRtfWord::U) {
    rewrites_ |= kRewroteUnicode;
    Emit("\\uc0");
    if (token_.back() != ' ') token_ += ' ';
  }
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
  fallbackLeft_ = 0;  // a control word ends the \uN fallback, and is read as usual
  counter_.EndDoubleByte();
  counter_.ControlWord();
  if (colorTableDepth_ != 0 && word_ != TRtfWord::ColorTable) colorEntryOpen_ = true;
  const bool afterStar = starPending_;
  starPending_ = false;
  // After \* the engine skips the group, but for the words that it knows, whose group it reads.
  if (afterStar && word_ != TRtfWord::ReadAfterStar &&
      !(letters_ <= sizeof wordStart_ &&
        RtfEngineReadsAfterStar(std::string_view(wordStart_, letters_))))
    MarkGroupHidden();
  const bool read = Certain();
  switch (word_) {
    case TRtfWord::U:
      // \uN is a signed 16-bit value: a negative N stands for N + 65536.
      if (writer_ && read) writer_->Content(*out_);
      CountCharacter(ScriptOf(static_cast<wchar_t>(static_cast<uint16_t>(
          negative_ ? 65536 - static_cast<uint32_t>(magnitude_ & 0xFFFF) : magnitude_))));
      break;
    case TRtfWord::Uc:
      // The count modulo 2^32, as the engine takes it ("\uc4294967297" is \uc1); a negative or
      // missing one skips nothing. The engine is given \uc0 in its place, and never skips: the
      // guard leaves the fallback out itself (below).
      unicodeSkip_ = hasParameter ? static_cast<uint32_t>(std::max(parameter, 0)) : 0;
      rewrites_ |= kRewroteUnicode;
      token_ = token_.back() == ' ' ? "\\uc0 " : "\\uc0";
      digits_ = 0;
      break;
    case TRtfWord::Bin:
      if (pictureDepth_ != 0) pictureUncheckable_ = true;  // raw bytes the guard does not decode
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
      if (writer_ && read) writer_->Content(*out_);
      counter_.Paragraphs(1);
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
      if (writer_ && read) writer_->Content(*out_);
      CountTab();
      break;
    case TRtfWord::Character:
      if (writer_ && read) writer_->Content(*out_);
      CountCharacter(0);  // dashes, spaces, quotes and marks go with the text around them
      break;
    case TRtfWord::Object:
    case TRtfWord::Result:
      // An object's group, and the \result group in it, are written as groups of the body: the
      // engine shows an object as its result, and its reader of objects skips the groups after
      // an object with a result and drops the token after them ("{\object{\result r}}{\cellx}"
      // loses the definitions). Elsewhere each is what the engine makes of it.
      if (ReadObjectAsBody()) {
        CountFormatChange();
        Emit(kInertWord);
        return;
      }
      MarkGroupHidden(word_ == TRtfWord::Object);
      CountFormatChange();
      break;
    case TRtfWord::ColorTable:
      // The colour table is written with each entry ended by its ";": the engine's reader of
      // an entry left open reads on past the table's end, up to the next ";" of the body.
      if (colorTableDepth_ == 0 && depth_ > 0) {
        colorTableDepth_ = depth_;
        colorEntryOpen_ = false;
      }
      MarkGroupHidden(true);
      CountFormatChange();
      break;
    case TRtfWord::Picture:  // hex or binary data, no text of the paragraph
      if (limits_.CanonicalForm && pictureDepth_ == 0 && depth_ > 0) {
        pictureDepth_ = depth_;
        pictureKind_ = TPictureKind::Unchecked;
        pictureUncheckable_ = false;
        pictureNibble_ = -1;
      }
      [[fallthrough]];
    case TRtfWord::Skipped:
    case TRtfWord::OwnReader:
      MarkGroupHidden(word_ == TRtfWord::OwnReader);
      CountFormatChange();
      break;
    default:
      if (pictureDepth_ != 0 && depth_ == pictureDepth_) NotePictureWord();
      CountFormatChange();
      break;
  }
  if (writer_ && ActOnTableWord(hasParameter, parameter)) {
    CheckCellParagraph();  // \intbl or \itapN may put the paragraph's text into a cell
    return;                // the writer writes the tables' words
  }
  if (writer_ && word_ == TRtfWord::ParagraphDefaults) writer_->Pard(read);
  WriteControlWord(hasParameter);
  // The fallback characters after \uN, which the guard leaves out.
  if (word_ == TRtfWord::U) fallbackLeft_ = unicodeSkip_;
}

// The words that build tables go to the table writer, which writes its own form of the rows:
// true for such a word, which is not written. Where the engine does not surely read the word (a
// destination that it may skip), it is left out and the writer does not see it.
bool TRtfGuard::ActOnTableWord(bool hasParameter, int32_t parameter) {
  switch (word_) {
    case TRtfWord::InTable:
    case TRtfWord::Itap:
    case TRtfWord::RowDefinition:
    case TRtfWord::CellX:
    case TRtfWord::Cell:
    case TRtfWord::Row:
      break;
    default:
      return false;
  }
  rewrites_ |= kRewroteCells;
  if (pictureDepth_ == 0) writer_->Separate(*out_);
  if (!Certain()) return true;
  const bool nested = wordStart_[0] == 'n';  // \nestcell, \nestrow
  switch (word_) {
    case TRtfWord::InTable:
      if (hasParameter && parameter == 0)
        writer_->SetLevel(0);
      else
        writer_->EnterTable();
      break;
    case TRtfWord::Itap:
      // The level modulo 2^32, as the engine takes it; a negative one is none, and a missing one
      // the first.
      writer_->SetLevel(!hasParameter ? 1 : static_cast<uint32_t>(std::max(parameter, 0)));
      break;
    case TRtfWord::RowDefinition:
      writer_->RowDefinition();
      break;
    case TRtfWord::CellX:
      writer_->DefineCell(parameter);
      break;
    case TRtfWord::Cell:
      writer_->EndCell(nested, *out_);
      break;
    default:
      writer_->EndRow(nested, *out_);
      break;
  }
  return true;
}

// \par, \sect, \page, or a backslash before a line end.
void TRtfGuard::OnParagraphBreak(std::string_view form) {
  if (dropDepth_ > 0) return;
  counter_.Paragraphs(1);
  EndParagraphIfRead();
  if (writer_ && Certain()) writer_->ParagraphEnd(*out_);
  Emit(form);
}

void TRtfGuard::OnOpen() {
  if (dropDepth_ > 0) {
    ++dropDepth_;
    return;
  }
  if (reader_->Reading() && !ReadByTable(THeaderTableReader::TToken::Open)) return;
  // A group right after \*: the engine skips it ("{\*{b}d}" shows "d").
  const bool afterStar = starPending_;
  starPending_ = false;
  // A group that opens inside the \uN skip: the engine would count it twice.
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
  if (writer_) writer_->GroupOpened(depth_);
  if (afterStar) {
    wordAtGroupStart_ = true;
    MarkGroupHidden();
  }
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
  fallbackLeft_ = 0;
  // A \* that its group ends without a word names nothing, and is not written: the engine would
  // keep it pending past the brace and take whatever comes next for the destination's name
  // ("{\*}b" skips the b and the rest of the outer group).
  starPending_ = false;
  if (!heldStar_.empty()) {
    rewrites_ |= kRewroteStar;
    heldStar_.clear();
  }
  // What follows is in the middle of the outer group.
  groupStart_ = false;
  counter_.EndDoubleByte();
  if (colorTableDepth_ != 0 && depth_ == colorTableDepth_) {
    if (colorEntryOpen_) {
      rewrites_ |= kRewroteHeaderTable;
      Emit(";");
    }
    colorTableDepth_ = 0;
  }
  if (objectDepth_ != 0 && depth_ == objectDepth_) objectDepth_ = 0;
  if (pictureDepth_ != 0 && depth_ == pictureDepth_) EndPicture();
  if (writer_) {
    // The rows that began in the group end with it; the document's end ends them all.
    if (depth_ > 0)
      writer_->GroupClosing(depth_, *out_);
    else
      writer_->Finish(*out_);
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
  // A fallback character of \uN: the engine, given \uc0, would show it.
  if (fallbackLeft_ > 0) {
    --fallbackLeft_;
    return;
  }
  if (reader_->Reading() && !ReadByTable(value == ';' ? THeaderTableReader::TToken::Semicolon
                                                      : THeaderTableReader::TToken::Text))
    return;
  EndStarWithText();
  groupStart_ = false;
  if (colorTableDepth_ != 0 && value == ';') colorEntryOpen_ = false;
  if (pictureDepth_ != 0 && depth_ == pictureDepth_ && !escaped)
    TakePictureData(&value, &value + 1);
  if (writer_ && Certain()) writer_->Content(*out_);
  CountByte(value, escaped);
  Emit(form);
}

// Text right after \*: the engine skips the rest of the group ("{\* b}" and "{x\* b}" show
// nothing of b), as it does for a word that it does not know.
void TRtfGuard::EndStarWithText() {
  if (!starPending_) return;
  starPending_ = false;
  wordAtGroupStart_ = groupStart_;
  MarkGroupHidden();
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
  fallbackLeft_ = 0;
  counter_.EndDoubleByte();
  if (c == '*') {
    starPending_ = true;
    FlushHeldStar();
    if (limits_.CanonicalForm) heldStar_ = token_;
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
    if (writer_ && Certain()) writer_->Content(*out_);
    CountCharacter(ScriptOf(c == '~' ? 0xA0 : c == '-' ? 0xAD : 0x2011));
  }
  Emit(token_);
}

// A tab byte: the engine reads it as \tab.
void TRtfGuard::OnTab(std::string_view form) {
  if (dropDepth_ > 0) return;
  if (reader_->Reading() && !ReadByTable(THeaderTableReader::TToken::Word)) return;
  fallbackLeft_ = 0;
  starPending_ = false;
  groupStart_ = false;
  if (writer_ && Certain()) writer_->Content(*out_);
  CountTab();
  Emit(form);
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
        Emit(";");
        break;
      case THeaderTableReader::TAction::WordFirst:
        EmitInserted(kInertWord);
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

// An \object that begins its group in the body, or the \result that begins a group right inside
// one: the engine is given the group as a group of the body.
bool TRtfGuard::ReadObjectAsBody() {
  if (!Certain() || !wordAtGroupStart_) return false;
  if (word_ == TRtfWord::Object) {
    if (objectDepth_ != 0) return false;
    objectDepth_ = depth_;
  } else if (objectDepth_ == 0 || depth_ != objectDepth_ + 1) {
    return false;
  }
  rewrites_ |= kRewroteObject;
  return true;
}

// What the guard writes for a picture is held until the picture ends; past the bound, a picture
// that needs no check goes out as it is, and one that does is left out.
void TRtfGuard::HoldPicture(std::string_view bytes) {
  if (pictureDiscard_) return;
  pictureHeld_.append(bytes);
  if (pictureHeld_.size() <= kPictureBound) return;
  const std::string held = std::move(pictureHeld_);
  pictureHeld_.clear();
  pictureData_.clear();
  if (pictureKind_ == TPictureKind::Unchecked && !pictureUncheckable_) {
    pictureDepth_ = 0;  // written as it comes from now on
    Emit(held);
  } else {
    rewrites_ |= kRewrotePicture;
    pictureDiscard_ = true;
  }
}

// The words of the picture's own group that say what its data is.
void TRtfGuard::NotePictureWord() {
  const std::string_view name(wordStart_, std::min<size_t>(letters_, sizeof wordStart_));
  if (name == "dibitmap")
    pictureKind_ = TPictureKind::DeviceIndependentBitmap;
  else if (name == "wmetafile")
    pictureKind_ = TPictureKind::WindowsMetafile;
}

// Hex digits of the picture's data, two to a byte; other bytes (line ends, spaces) between them.
void TRtfGuard::TakePictureData(const uint8_t* from, const uint8_t* to) {
  if (pictureKind_ == TPictureKind::Unchecked || pictureDiscard_) return;
  for (; from < to; ++from) {
    const int value = RtfHexValue(*from);
    if (value < 0) continue;
    if (pictureNibble_ < 0) {
      pictureNibble_ = value;
    } else {
      pictureData_.push_back(static_cast<uint8_t>(pictureNibble_ << 4 | value));
      pictureNibble_ = -1;
    }
  }
}

// The picture's group ends: written if its data holds what its headers ask for, else left out
// (its group stays, empty).
void TRtfGuard::EndPicture() {
  const bool keep = !pictureDiscard_ &&
                    (pictureKind_ == TPictureKind::Unchecked ||
                     (!pictureUncheckable_ && PictureHoldsWhatItAsks(pictureKind_, pictureData_)));
  std::string held = std::move(pictureHeld_);
  pictureHeld_.clear();
  pictureData_.clear();
  pictureData_.shrink_to_fit();
  pictureDepth_ = 0;
  pictureDiscard_ = false;
  if (keep)
    Emit(held);
  else
    rewrites_ |= kRewrotePicture;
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
  if (!Certain()) return;
  if (writer_ && writer_->InTable()) cellLayout_ = CellLayoutWith(counter_.ParagraphCharacters());
  counter_.EndParagraph();
}

// The cells' layout so far with a paragraph of n characters more; saturates.
uint64_t TRtfGuard::CellLayoutWith(uint64_t n) const {
  if (n >= (uint64_t{1} << 32)) return UINT64_MAX;
  return n * n > UINT64_MAX - cellLayout_ ? UINT64_MAX : cellLayout_ + n * n;
}

// The rest of the current group may be skipped by the engine. Where the destination begins in
// the middle of its group, the engine skips the rest of the group with it ("{b\objdata c}" shows
// "b"), and the row ends that the table writer would write there too: the rows that began in the
// group end before it.
void TRtfGuard::MarkGroupHidden(bool textMayShow) {
  if (hiddenFrom_ != 0 || depth_ == 0) return;
  hiddenFrom_ = depth_;
  hiddenMidGroup_ = !wordAtGroupStart_;
  hiddenTextMayShow_ = textMayShow;
  if (hiddenMidGroup_ && writer_) writer_->EndRowsOfGroup(depth_, *out_);
}

void TRtfGuard::CountCharacter(uint16_t script) {
  counter_.Character(script, !CertainlyHidden());
  CheckCellParagraph();
}

// The engine's time to lay out a paragraph in a table cell grows with the square of its length.
void TRtfGuard::CheckCellParagraph() {
  if (limits_.MaxCellLayout != 0 && writer_ && writer_->InTable() &&
      CellLayoutWith(counter_.ParagraphCharacters()) > limits_.MaxCellLayout)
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
