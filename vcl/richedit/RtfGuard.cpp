#include "RtfGuard.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include <windows.h>

#include "RichEditEngine.h"
#include "RtfHeaderTables.h"
#include "RtfTableRows.h"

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

// A control word that no reader knows. The engine ignores it, but it ends what every control word
// ends (a \uN skip, a run of a font or style name) and names the destination after \*, which the
// engine then skips. The space is its delimiter, so that whatever follows stays as it was.
constexpr std::string_view kInertWord = "\\inert ";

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

std::string_view AsText(const uint8_t* p, size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

}  // namespace

// The control words that the guard acts on.
enum class TRtfGuard::TWord : uint8_t {
  Other,  // a word that changes the format, or nothing the guard follows
  F,
  U,
  Uc,
  Bin,
  Itap,
  FontTable,
  StyleSheet,
  AnsiCodePage,
  Paragraph,  // ends a paragraph: \par, \sect, \page
  Line,       // a line break within the paragraph
  Cell,       // ends a cell: \cell, or \nestcell, which the engine takes alike
  Row,        // ends a row: \row or \nestrow
  CellX,
  RowDefinition,      // \trowd
  InTable,            // \intbl
  ParagraphDefaults,  // \pard
  Tab,
  Character,  // stands for one character of the text
  Skipped,    // a destination whose group the engine skips whole
  OwnReader,  // a destination that the engine reads in a way of its own: pictures, objects, fields
  ReadAfterStar,  // a destination after \* that the engine reads as it reads the body
};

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
//   load, 31 crash, and a single one leaves the document unfinished (the RTF pass fails). What
//   the engine skips: text bytes (a NUL is a space), \'hh other than \'0d, \'0a, \'00, and the
//   four control symbols that it reads as text, \: \\ \{ \}. CR and LF are not characters for the
//   skip; a control word (a tab byte is \tab) or any other control symbol ends it, and is read
//   as usual; so does a closing brace, with no double count. The guard writes a control word
//   that no reader knows before a group that would open inside the skip.
// - Control symbols: the engine reads \: as the text ":" (in the body, in names, in the skip),
//   \~ as U+00A0, \_ as U+2011; the other 199 it ignores, and each ends a name run and the skip.
//   A NUL byte is a space to it (text, a name byte, a control word's delimiter).
// - \' that two hex digits do not follow: the engine stops there, and mostly fails the pass
//   (-14), though some documents it shows as RTF up to that point; inside a nested row left open
//   ("{\*\nesttableprops\trowd\cellx1000\'{x") it exhausts its stack. The guard refuses the
//   document there, so it shows as text: what the engine reads after the escape is not measured.
// - Font and style names: 1035 bytes load, 1036 overwrite the reader's return address with
//   bytes of the document (execute fault at 0x41414141 for a name of "A"s). The engine copies
//   a run of name text into a stack buffer without a bound; a control word, a tab, a control
//   symbol other than the four text ones, or a group ends the run, CR/LF do not. We cut a run
//   at 512 bytes: half the distance to the overflow, and far more than any face name (GDI keeps
//   31 characters) or style name with its aliases.
// - The engine's readers of the font table and the style sheet leave the table's group when an
//   entry lacks its semicolon, when a style sheet holds anything but entry groups (a space,
//   a control word, an entry without braces), or when a font entry ends in a control word: they
//   then read the body as entries, and a long run of body text overflows the same buffer. The
//   guard writes the tables well formed (RtfHeaderTables.cpp).
// - \binN: the engine does not skip the payload, it tokenizes it: \bin40 followed by 40 opening
//   braces crashes like groups 41 deep.
// - \itapN (table nesting): 1000 loads in 0.2 s, 4000 in 2 s, 8000 in 11 s, the time growing
//   with the square of N; from about 1 million the engine crashes. We write a level above 64 as
//   64.
// - A control word and its parameter share one token buffer of about 1032 bytes: a word of 1034
//   letters loads and one of 1035 hangs the engine (heap overflow), as do \fs with 1030 digits,
//   or 500 letters with 532 digits. We allow 256 letters and 256 digits, a token of at most 514
//   bytes: half the distance, and far more than any real word (a few dozen letters) or
//   parameter (11 characters). The engine knows no word of more than a few dozen letters, so a
//   longer one is cut to 256 letters and stays unknown; it takes a parameter modulo 2^32
//   ("\fs4294967297" is \fs1), so a longer one is written as that value.
// - Table rows: with N \cellx definitions (N >= 1) a row's cell N + 1 loads with its text
//   dropped, and cell N + 2 crashes; a row without definitions takes any number. A row end
//   followed by a paragraph end before anything goes into the new paragraph crashes the engine
//   when it lays the text out (RtfTableRows.cpp).
// - A row keeps at most 63 \cellx definitions: 64 cells load, 65 crash, whatever the
//   definitions (70 \cellx and 70 cells crash too).
// - Nested rows out of step with their levels crash the engine: "\itap1 nn\nestcell \itap2
//   n\nestrow\cell\cellx3000\row" exhausts its stack, "\itap2\nestcell\itap3{\nestrow}{}
//   \nestcell\cell\cellx\cellx" writes to address 40 (RtfTableRows.h says what is let through).
// - A paragraph in a table cell takes the engine a time that grows with the square of its length:
//   20,000 characters 4 s, 40,000 16 s (outside a table 0.25 s), 50 paragraphs of 4096 in one cell
//   11.6 s: each paragraph costs the square of its length. We allow 2048: 0.04 s each.
// - The engine stops at the closing brace of the document's outermost group: groups nested 100
//   deep, a control word of 5000 letters or a font table with a name of 5000 bytes after it
//   load, and nothing after it changes what is shown, so the guard hands over nothing after it.
TRtfLimits WineRichEditLimits() {
  TRtfLimits limits;
  limits.MaxControlWordLetters = 256;
  limits.MaxParameterDigits = 256;
  limits.MaxGroupDepth = 32;
  limits.MaxNameBytes = 512;
  limits.MaxTableNesting = 64;
  limits.MaxCellParagraph = 2048;
  limits.BinaryPayloadIsRtf = true;
  limits.RejectsCutShortAfterParsing = true;
  limits.CanonicalForm = true;
  return limits;
}

TRtfLimits RtfLimitsForThisEngine() {
  return RunsOnWine() ? WineRichEditLimits() : NoRtfLimits();
}

TRtfGuard::TRtfGuard(const TRtfLimits& limits)
    : limits_(limits),
      word_(TWord::Other),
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
      if (IsLetter(c)) {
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
      if (IsDigit(c)) {
        scan_ = TScan::Digits;
        ScanDigit(c);
        return true;
      }
      break;
    case TScan::Sign:
      // A minus without digits: the engine drops it with the word.
      if (IsDigit(c)) {
        scan_ = TScan::Digits;
        ScanDigit(c);
        return true;
      }
      break;
    case TScan::Digits:
      if (IsDigit(c)) {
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
  if (IsLetter(c)) {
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
  if (!limits_.CanonicalForm && word_ == TWord::Itap && !negative_ &&
      limits_.MaxTableNesting != 0 && magnitude_ > limits_.MaxTableNesting)
    Fail(TRtfViolation::TableNestingTooDeep);
}

void TRtfGuard::EndHex(uint8_t high, uint8_t low) {
  const int h = HexValue(high);
  const int l = HexValue(low);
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
  struct TNamedWord {
    std::string_view Name;
    TWord Word;
  };
  // In the order of their names, for the search. The destinations that the engine skips were
  // measured one by one: text and \cellx inside "{\word ...}" are not read.
  static constexpr TNamedWord kWords[] = {
      {"aftncn", TWord::Skipped},
      {"aftnsep", TWord::Skipped},
      {"aftnsepc", TWord::Skipped},
      {"annotation", TWord::Skipped},
      {"ansicpg", TWord::AnsiCodePage},
      {"atnauthor", TWord::Skipped},
      {"atnicn", TWord::Skipped},
      {"atnid", TWord::Skipped},
      {"atnref", TWord::Skipped},
      {"atntime", TWord::Skipped},
      {"atrfend", TWord::Skipped},
      {"atrfstart", TWord::Skipped},
      {"author", TWord::Skipped},
      {"bin", TWord::Bin},
      {"bkmkend", TWord::Skipped},
      {"bkmkstart", TWord::Skipped},
      {"bullet", TWord::Character},
      {"cell", TWord::Cell},
      {"cellx", TWord::CellX},
      {"colortbl", TWord::OwnReader},
      {"comment", TWord::Skipped},
      {"datafield", TWord::Skipped},
      {"do", TWord::Skipped},
      {"doccomm", TWord::Skipped},
      {"emdash", TWord::Character},
      {"emspace", TWord::Character},
      {"endash", TWord::Character},
      {"enspace", TWord::Character},
      {"f", TWord::F},
      {"falt", TWord::Skipped},
      {"field", TWord::OwnReader},
      {"file", TWord::Skipped},
      {"filetbl", TWord::Skipped},
      {"fldinst", TWord::Skipped},
      {"fldrslt", TWord::Skipped},
      {"fontfile", TWord::Skipped},
      {"fonttbl", TWord::FontTable},
      {"footer", TWord::Skipped},
      {"footerf", TWord::Skipped},
      {"footerl", TWord::Skipped},
      {"footerr", TWord::Skipped},
      {"footnote", TWord::Skipped},
      {"ftncn", TWord::Skipped},
      {"ftnsep", TWord::Skipped},
      {"ftnsepc", TWord::Skipped},
      {"generator", TWord::Skipped},
      {"header", TWord::Skipped},
      {"headerf", TWord::Skipped},
      {"headerl", TWord::Skipped},
      {"headerr", TWord::Skipped},
      {"info", TWord::OwnReader},
      {"intbl", TWord::InTable},
      {"itap", TWord::Itap},
      {"keycode", TWord::Skipped},
      {"keywords", TWord::Skipped},
      {"ldblquote", TWord::Character},
      {"line", TWord::Line},
      {"lquote", TWord::Character},
      {"ltrmark", TWord::Character},
      {"nestcell", TWord::Cell},
      {"nestrow", TWord::Row},
      {"nesttableprops", TWord::ReadAfterStar},
      {"nextfile", TWord::Skipped},
      {"nonesttables", TWord::Skipped},
      {"nonshppict", TWord::Skipped},
      {"objalias", TWord::Skipped},
      {"objclass", TWord::Skipped},
      {"objdata", TWord::Skipped},
      {"object", TWord::OwnReader},
      {"objname", TWord::Skipped},
      {"objsect", TWord::Skipped},
      {"operator", TWord::Skipped},
      {"page", TWord::Paragraph},
      {"par", TWord::Paragraph},
      {"pard", TWord::ParagraphDefaults},
      {"pict", TWord::OwnReader},
      {"pn", TWord::Skipped},
      {"pnseclvl", TWord::Skipped},
      {"pntext", TWord::Skipped},
      {"pntxta", TWord::Skipped},
      {"pntxtb", TWord::Skipped},
      {"qmspace", TWord::Character},
      {"rdblquote", TWord::Character},
      {"result", TWord::Skipped},
      {"revtbl", TWord::Skipped},
      {"row", TWord::Row},
      {"rquote", TWord::Character},
      {"rtlmark", TWord::Character},
      {"rxe", TWord::Skipped},
      {"sect", TWord::Paragraph},
      {"shppict", TWord::ReadAfterStar},
      {"stylesheet", TWord::StyleSheet},
      {"subject", TWord::Skipped},
      {"tab", TWord::Tab},
      {"tc", TWord::Skipped},
      {"template", TWord::Skipped},
      {"title", TWord::Skipped},
      {"trowd", TWord::RowDefinition},
      {"txe", TWord::Skipped},
      {"u", TWord::U},
      {"uc", TWord::Uc},
      {"version", TWord::Skipped},
      {"xe", TWord::Skipped},
      {"zwj", TWord::Character},
      {"zwnj", TWord::Character},
  };
  word_ = TWord::Other;
  if (letters_ > sizeof wordStart_) return;
  const std::string_view name(wordStart_, letters_);
  const auto found =
      std::lower_bound(std::begin(kWords), std::end(kWords), name,
                       [](const TNamedWord& w, std::string_view n) { return w.Name < n; });
  if (found != std::end(kWords) && found->Name == name) word_ = found->Word;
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
    const auto token = word_ == TWord::F ? THeaderTableReader::TToken::FontNumber
                                         : THeaderTableReader::TToken::Word;
    if (!ReadByTable(token)) return;
  }
  skipWindow_ = 0;  // a control word ends the \uN skip, and is read as usual
  fallbackLeft_ = 0;
  EndDoubleByte();
  ++counts_.ControlWords;
  const bool afterStar = starPending_;
  starPending_ = false;
  if (afterStar && word_ != TWord::ReadAfterStar) MarkGroupHidden();
  const bool read = Certain();
  switch (word_) {
    case TWord::U:
      // \uN is a signed 16-bit value: a negative N stands for N + 65536.
      CountCharacter(ScriptOf(static_cast<wchar_t>(static_cast<uint16_t>(
          negative_ ? 65536 - static_cast<uint32_t>(magnitude_ & 0xFFFF) : magnitude_))));
      if (rows_ && read) rows_->Content();
      break;
    case TWord::Uc:
      // A missing or negative count is taken as the longest skip: the safe side.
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
      MarkGroupHidden();
      // Inside a table already being read the word is just a word to its reader.
      if (!reader_->Reading() && limits_.MaxNameBytes != 0)
        reader_->Start(word_ == TWord::FontTable ? THeaderTableReader::TKind::Fonts
                                                 : THeaderTableReader::TKind::Styles);
      break;
    case TWord::AnsiCodePage:
      if (hasParameter && !negative_) {
        codePage_ = static_cast<uint32_t>(std::min<uint64_t>(magnitude_, UINT32_MAX));
        std::fill(std::begin(highByteScripts_), std::end(highByteScripts_), 0);
      }
      break;
    case TWord::Paragraph:
      OnParagraphBreak(token_);
      return;
    case TWord::Line:
      CountParagraphs(1);
      if (rows_ && read) rows_->Content();
      break;
    case TWord::Cell:
      CountParagraphs(1);
      EndParagraphIfRead();
      break;
    case TWord::Row:
      CountParagraphs(2);
      EndParagraphIfRead();
      break;
    case TWord::Tab:
      CountTab();
      if (rows_ && read) rows_->Content();
      break;
    case TWord::Character:
      CountCharacter(0);  // dashes, spaces, quotes and marks go with the text around them
      if (rows_ && read) rows_->Content();
      break;
    case TWord::Skipped:
    case TWord::OwnReader:
      MarkGroupHidden(word_ == TWord::OwnReader);
      CountFormatChange();
      break;
    case TWord::Itap:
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
  if (word_ == TWord::U) {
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
      case TWord::InTable:
      case TWord::Itap:
      case TWord::RowDefinition:
      case TWord::CellX:
      case TWord::Cell:
      case TWord::Row:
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
    case TWord::InTable:
      if (hasParameter && parameter == 0)
        rows_->SetLevel(0, read);
      else
        rows_->InTable(read);
      return;
    case TWord::Itap:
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
    case TWord::ParagraphDefaults:
      rows_->Pard(read);
      return;
    case TWord::RowDefinition:
      rows_->NewRowDefinition(read);
      return;
    case TWord::CellX:
      rows_->DefineCell(parameter, read);
      return;
    case TWord::Cell:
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
    case TWord::Row:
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
  CountParagraphs(1);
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
  EndDoubleByte();
  ++counts_.Groups;
  if (depth_ < std::size(savedUnicodeSkip_)) savedUnicodeSkip_[depth_] = unicodeSkip_;
  ++depth_;
  if (depth_ < 64) formatChangedAt_ &= ~(uint64_t{1} << depth_);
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
  EndDoubleByte();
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
  if (depth_ >= 64 || (formatChangedAt_ >> depth_) & 1) runs_.Break();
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
  else if (escaped)
    CountEscapedByte(value);
  else
    CountByte(value);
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
  EndDoubleByte();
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
  if (Certain()) paragraphCharacters_ = 0;
}

// The rest of the current group may be skipped by the engine.
void TRtfGuard::MarkGroupHidden(bool textMayShow) {
  if (hiddenFrom_ != 0 || depth_ == 0) return;
  hiddenFrom_ = depth_;
  hiddenMidGroup_ = !wordAtGroupStart_;
  hiddenTextMayShow_ = textMayShow;
}

void TRtfGuard::CountCharacter(uint16_t script) {
  EndDoubleByte();
  ++counts_.Characters;
  if (!CertainlyHidden()) ++paragraphCharacters_;
  counts_.Runs += runs_.Add(script);
  CheckCellParagraph();
}

// The engine's time to lay out a paragraph in a table cell grows with the square of its length.
void TRtfGuard::CheckCellParagraph() {
  if (limits_.MaxCellParagraph != 0 && rows_ && rows_->MayBeInTable() &&
      paragraphCharacters_ > limits_.MaxCellParagraph)
    Fail(TRtfViolation::CellTextTooLong);
}

// A byte of text, as it stands or written as \'hh outside a double-byte character.
void TRtfGuard::CountByte(uint8_t value) {
  CountCharacter(ScriptOfByte(value));
}

// A run of text bytes as they stand.
void TRtfGuard::CountText(const uint8_t* from, const uint8_t* to) {
  EndDoubleByte();
  counts_.Characters += static_cast<uint64_t>(to - from);
  if (!CertainlyHidden()) paragraphCharacters_ += static_cast<uint64_t>(to - from);
  // Locals, which the bytes cannot alias, keep the loop out of memory.
  TRunTracker runs = runs_;
  uint64_t started = 0;
  for (; from < to; ++from) started += runs.Add(ScriptOfByte(*from));
  runs_ = runs;
  counts_.Runs += started;
  CheckCellParagraph();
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
  if (!CertainlyHidden()) ++paragraphCharacters_;
  ++counts_.Runs;
  runs_.Break();
}

// Any other control word may change the character format: the text after it may start a run.
void TRtfGuard::CountFormatChange() {
  runs_.Break();
  if (depth_ < 64) formatChangedAt_ |= uint64_t{1} << depth_;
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
