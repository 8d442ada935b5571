#include "Mutations.h"

#include <algorithm>
#include <cctype>

#include "Grammar.h"
#include "Random.h"
#include "Repeat.h"
#include "RtfTokens.h"

namespace campaign {

namespace {

constexpr size_t kLargestDocument = 1 << 20;

struct TFamilyName {
  TFamily Family;
  const char* Name;
};
constexpr TFamilyName kFamilyNames[] = {
    {kBytes, "bytes"},   {kTokens, "tokens"}, {kGroups, "groups"},
    {kWords, "words"},   {kNames, "names"},   {kUnicode, "unicode"},
    {kTables, "tables"}, {kCut, "cut"},       {kGrammar, "grammar"},
};

using tests::Repeat;

// Tokens that any RTF reader meets: destinations, formatting, escapes, stray bytes.
// clang-format off
constexpr std::string_view kGeneralTokens[] = {
    "{", "}", "{}", "\\par ", "\\b ", "\\b0 ", "\\i ", "\\f0 ", "\\f1 ", "\\f99 ", "\\fs24 ",
    "\\fs0 ", "\\cf1 ", "\\cf999 ", "\\u1234 ", "\\u-2 ", "\\u65?", "\\uc0 ", "\\uc1 ", "\\uc2 ",
    "\\'41", "\\'3b", "\\'0d", "\\'{", "\\'", "\\*", "\\*\\foo ", "{\\*\\foo x}", "\\bin1 ",
    "\\bin8 ", "\\bin0 ", "{\\fonttbl{\\f0 X;}}", "\\fonttbl ", "\\stylesheet ",
    "{\\stylesheet{\\s1 Y;}}", "\\colortbl ", ";", "\\red255 ", "\\pict ",
    "{\\pict\\pngblip 89504e47}", "\\object ", "\\objdata ",
    "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}", "\\fldinst ", "\\fldrslt ", "\\pard ", "\\plain ",
    "\\sect ", "\\page ", "\\line ", "\\tab ", "\\ansicpg932 ", "\\'82", "\\upr ", "\\ud ",
    "{\\rtf1 ", "\\rtf1 ", "\\ansi ", "\\deff0 ", "\\s1 ", "\\cs2 ", "\\listtext ", "\\pntext ",
    "\\pn ", "\\:", "\\~", "\\-", "\\_", "\\|", "\\{", "\\}", "\\\\", "\\\r\n", "\r\n", "\t", " ",
    "\\footnote ", "\\header ", "\\info ", "\\title ", "\\v ", "\\super ", "\\highlight1 ",
    "\\lang1041 ", "\\fcharset128 ", "\\fi-360 ", "\\li720 ", "\\tx100 ", "\\ls1 ", "\\ilvl1 ",
    "\\shppict ", "\\nonshppict ", "\\result ", "\\chftn ", "\\chpgn ", "\\emdash ", "\\bullet ",
    "\\lquote ", "\\zwj ", "\\rtlch ", "\\rtlpar ", "\\qc ", "\\sa200 ", "\\sl-240 ", "\\slmult1 ",
    "\\keepn ", "\\levelnfc23 ", "\\leveltext ", "\\listtable ", "\\bkmkstart ", "x", "abc",
    std::string_view("\0", 1)};
// clang-format on

// clang-format off
constexpr std::string_view kTableTokens[] = {
    "\\trowd ", "\\cellx1000 ", "\\cellx-5 ", "\\cellx2147483647 ", "\\cell ", "\\row ",
    "\\intbl ", "\\itap0 ", "\\itap2 ", "\\itap15 ", "\\nestcell ", "\\nestrow ",
    "{\\*\\nesttableprops ", "\\nonesttables ", "\\lastrow ", "\\trgaph108 ", "\\clmgf ",
    "\\clmrg ", "\\clvmgf ", "\\clvmrg ", "\\trleft-108 ", "\\clbrdrt\\brdrs ", "\\trqc ",
    "\\clshdng100 ", "\\tsrowd "};
// clang-format on

// What may break up a name or fill a \ucN skip: every control symbol, escapes, bytes that
// readers drop, and the tokens that end a run of text.
// clang-format off
constexpr std::string_view kBreakers[] = {
    "\\:", "\\~", "\\-", "\\_", "\\|", "\\{", "\\}", "\\\\", "\\*", "\\'41", "\\'3b", "\\'",
    "\\'{", "\t", "\r\n", "\\\r\n", "\\u65?", "\\u65 ", "\\b ", "{}", "{\\*\\falt x}", " ",
    std::string_view("\0", 1)};
// clang-format on

constexpr size_t kNameLengths[] = {31,   255,  500,  511,  512,  513, 1000,
                                   1034, 1035, 1036, 1100, 1600, 5000};

bool IsTableToken(const TTokens& tokens, const TToken& t) {
  return t.Kind == TTokenKind::Word && IsTableWord(tokens.NameOf(t));
}

bool SpanHasTableWord(const TTokens& tokens, size_t first, size_t last) {
  for (size_t i = first; i < last; ++i)
    if (IsTableToken(tokens, tokens[i])) return true;
  return false;
}

// One operation on the document; returns its description, or an empty one when it did not
// apply (and left the document alone).
class TOperation {
 public:
  TOperation(std::string& doc, TRandom& random, const std::vector<TSeed>& seeds, uint32_t families)
      : doc_(doc), random_(random), seeds_(seeds), families_(families) {}

  std::string Flip();
  std::string Insert();
  std::string Delete();
  std::string RepeatToken();
  std::string Splice();
  std::string RepeatGroup();
  std::string NestGroup();
  std::string LongWord();
  std::string LongName();
  std::string UnicodeSkip();
  std::string Table();
  std::string Cut();

 private:
  [[nodiscard]] bool Protected(const TTokens& tokens, size_t first, size_t last) const {
    return !(families_ & kTables) && SpanHasTableWord(tokens, first, last);
  }
  // A token boundary, as a byte offset.
  size_t Boundary(const TTokens& tokens) {
    return tokens.StartOf(random_.Below(tokens.Count() + 1));
  }
  void InsertAt(size_t at, std::string_view bytes) { doc_.insert(at, bytes); }
  std::string At(const char* what, size_t at) {
    return std::string(what) + "@" + std::to_string(at);
  }

  std::string& doc_;
  TRandom& random_;
  const std::vector<TSeed>& seeds_;
  uint32_t families_;
};

std::string TOperation::Flip() {
  if (doc_.empty()) return {};
  static const char kInteresting[] = {'{',  '}', '\\', ';', ' ', '\0', '\r',   '\n',   '\t',
                                      '\'', '*', '0',  '9', 'A', '-',  '\x82', '\xFF', '?'};
  const size_t count = random_.Between(1, 8);
  std::string how = "flip";
  for (size_t i = 0; i < count; ++i) {
    const size_t at = random_.Below(doc_.size());
    switch (random_.Below(3)) {
      case 0:
        doc_[at] = static_cast<char>(doc_[at] ^ (1 << random_.Below(8)));
        break;
      case 1:
        doc_[at] = static_cast<char>(random_.Below(256));
        break;
      default:
        doc_[at] = random_.Pick(kInteresting);
        break;
    }
    how += i == 0 ? '@' : ',';
    how += std::to_string(at);
  }
  return how;
}

std::string TOperation::Insert() {
  const TTokens tokens(doc_);
  const size_t at = Boundary(tokens);
  const size_t count = random_.Between(1, 4);
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    const bool table = (families_ & kTables) && random_.OneIn(4);
    bytes += table ? random_.Pick(kTableTokens) : random_.Pick(kGeneralTokens);
  }
  InsertAt(at, bytes);
  return At("insert", at);
}

std::string TOperation::Delete() {
  const TTokens tokens(doc_);
  if (tokens.Count() == 0) return {};
  const size_t first = random_.Below(tokens.Count());
  const size_t last =
      std::min(tokens.Count(), first + random_.Between(1, random_.OneIn(3) ? 8 : 2));
  if (Protected(tokens, first, last)) return {};
  const size_t from = tokens.StartOf(first);
  doc_.erase(from, tokens.StartOf(last) - from);
  return At("delete", from);
}

std::string TOperation::RepeatToken() {
  const TTokens tokens(doc_);
  if (tokens.Count() == 0) return {};
  const size_t i = random_.Below(tokens.Count());
  if (Protected(tokens, i, i + 1)) return {};
  const size_t times = random_.Between(2, 64);
  const std::string piece(tokens.BytesOf(tokens[i]));
  InsertAt(tokens[i].Offset, Repeat(piece, times - 1));
  return At("repeat-token", tokens[i].Offset) + "x" + std::to_string(times);
}

std::string TOperation::Splice() {
  const TSeed& donor = seeds_[random_.Below(seeds_.size())];
  const TTokens from(donor.Bytes);
  const std::vector<size_t> groups = from.Groups();
  if (groups.empty()) return {};
  const size_t g = groups[random_.Below(groups.size())];
  if (Protected(from, g, from[g].Partner + 1)) return {};
  const std::string group(from.Span(g, from[g].Partner + 1));
  const TTokens here(doc_);
  const std::vector<size_t> mine = here.Groups();
  if (!mine.empty() && random_.OneIn(2)) {
    const size_t m = mine[random_.Below(mine.size())];
    if (Protected(here, m, here[m].Partner + 1)) return {};
    const size_t start = here.StartOf(m);
    doc_.replace(start, here.StartOf(here[m].Partner + 1) - start, group);
    return At("splice-over", start) + "<" + donor.Name;
  }
  const size_t at = Boundary(here);
  InsertAt(at, group);
  return At("splice", at) + "<" + donor.Name;
}

std::string TOperation::RepeatGroup() {
  const TTokens tokens(doc_);
  const std::vector<size_t> groups = tokens.Groups();
  if (groups.empty()) return {};
  const size_t g = groups[random_.Below(groups.size())];
  if (Protected(tokens, g, tokens[g].Partner + 1)) return {};
  const size_t times = random_.Between(2, 50);
  const std::string group(tokens.Span(g, tokens[g].Partner + 1));
  InsertAt(tokens.StartOf(g), Repeat(group, times - 1));
  return At("repeat-group", tokens.StartOf(g)) + "x" + std::to_string(times);
}

std::string TOperation::NestGroup() {
  const TTokens tokens(doc_);
  const std::vector<size_t> groups = tokens.Groups();
  if (groups.empty()) return {};
  const size_t g = groups[random_.Below(groups.size())];
  const size_t levels = random_.Between(1, 40);
  InsertAt(tokens.StartOf(tokens[g].Partner + 1), Repeat("}", levels));
  InsertAt(tokens.StartOf(g), Repeat("{", levels));
  return At("nest-group", tokens.StartOf(g)) + "x" + std::to_string(levels);
}

std::string TOperation::LongWord() {
  static constexpr size_t kLetters[] = {31, 32, 33, 34, 64, 100, 1000, 1034, 1035, 1036, 2000};
  static constexpr size_t kDigits[] = {9, 10, 11, 12, 100, 1028, 1029, 1030, 5000};
  static const char* const kValues[] = {"4294967295", "2147483648", "-2147483649", "99999999999",
                                        "-0",         "2147483647", "-2147483648"};
  static constexpr size_t kRuns[] = {255, 256, 1024, 4096, 65535, 65536, 100000};
  static const char* const kDestinations[] = {"\\*\\bkmkstart ", "\\title ",       "\\*\\fldinst ",
                                              "\\*\\generator ", "\\*\\listname ", "\\pntxtb ",
                                              "\\*\\falt ",      "\\*\\objclass ", "\\*\\panose "};
  const TTokens tokens(doc_);
  std::vector<size_t> words;
  for (size_t i = 0; i < tokens.Count(); ++i)
    if (tokens[i].Kind == TTokenKind::Word && !Protected(tokens, i, i + 1)) words.push_back(i);
  const size_t choice = words.empty() ? 2 + random_.Below(2) : random_.Below(4);
  if (choice == 0) {
    const TToken& w = tokens[words[random_.Below(words.size())]];
    const size_t letters = random_.Pick(kLetters);
    doc_.replace(w.Offset + 1, w.Letters,
                 std::string(letters, static_cast<char>('a' + random_.Below(26))));
    return At("long-word", w.Offset) + "x" + std::to_string(letters);
  }
  if (choice == 1) {
    const TToken& w = tokens[words[random_.Below(words.size())]];
    const size_t paramAt = w.Offset + 1 + w.Letters;
    size_t paramEnd = paramAt;
    while (paramEnd < doc_.size() && (std::isdigit(static_cast<unsigned char>(doc_[paramEnd])) ||
                                      (paramEnd == paramAt && doc_[paramEnd] == '-')))
      ++paramEnd;
    const std::string param = random_.OneIn(2) ? std::string(random_.Pick(kValues))
                                               : std::string(random_.Pick(kDigits), '9');
    doc_.replace(paramAt, paramEnd - paramAt, param);
    return At("long-parameter", w.Offset) + "x" + std::to_string(param.size());
  }
  const size_t run = random_.Pick(kRuns);
  const size_t at = Boundary(tokens);
  std::string text(run, static_cast<char>('a' + random_.Below(26)));
  if (choice == 3) text = "{" + std::string(random_.Pick(kDestinations)) + text + "}";
  InsertAt(at, text);
  return At(choice == 3 ? "long-destination" : "long-text", at) + "x" + std::to_string(run);
}

std::string TOperation::LongName() {
  const TTokens tokens(doc_);
  std::vector<size_t> names;
  for (size_t i = 0; i < tokens.Count(); ++i)
    if (tokens[i].Kind == TTokenKind::Text && tokens[i].Table != TTable::None) names.push_back(i);
  // The name: a run of letters, whole or in pieces with a breaker between them.
  const size_t length = random_.Pick(kNameLengths);
  const size_t pieces = random_.OneIn(3) ? 1 : random_.Between(2, 4);
  const std::string_view breaker = random_.Pick(kBreakers);
  std::string name;
  for (size_t p = 0; p < pieces; ++p) {
    if (p > 0) name += breaker;
    name += std::string(length / pieces, 'A');
  }
  if (names.empty() || random_.OneIn(4)) {
    // A table of our own, after the document's first control word.
    size_t at = 0;
    for (size_t i = 0; i < tokens.Count(); ++i)
      if (tokens[i].Kind == TTokenKind::Word) {
        at = tokens[i].Offset + tokens[i].Length;
        break;
      }
    const bool styles = random_.OneIn(3);
    InsertAt(
        at, styles ? "{\\stylesheet{\\s1 " + name + ";}}" : "{\\fonttbl{\\f0 " + name + ";}}\\f0 ");
    return At(styles ? "style-name" : "font-name", at) + "x" + std::to_string(length) + "/" +
           std::to_string(pieces);
  }
  const TToken& t = tokens[names[random_.Below(names.size())]];
  if (random_.OneIn(3)) {
    // Only a breaker, somewhere inside the existing name.
    const size_t at = t.Offset + random_.Below(t.Length + 1);
    InsertAt(at, breaker);
    return At("name-breaker", at);
  }
  const bool semicolon = doc_[t.Offset + t.Length - 1] == ';';
  doc_.replace(t.Offset, t.Length, name + (semicolon ? ";" : ""));
  return At("long-name", t.Offset) + "x" + std::to_string(length) + "/" + std::to_string(pieces);
}

std::string TOperation::UnicodeSkip() {
  static const char* const kCodes[] = {"1234", "-4064", "0", "65535", "65536", "-32768", "8364"};
  static const char* const kAfter[] = {"{x}", "{", "}", "{}", "", "{\\*\\foo x}", "{\\b y}"};
  const TTokens tokens(doc_);
  const size_t at = Boundary(tokens);
  const size_t skip = random_.Below(4);
  const size_t units = random_.OneIn(3) ? random_.Between(1, 3) : random_.Between(20, 50);
  const std::string_view fill = random_.Pick(kBreakers);
  const bool twice = random_.OneIn(4);
  const std::string_view fill2 = twice ? random_.Pick(kBreakers) : "";
  const std::string after = random_.Pick(kAfter);
  std::string unit =
      "\\u" + std::string(random_.Pick(kCodes)) + std::string(fill) + std::string(fill2) + after;
  InsertAt(at, "\\uc" + std::to_string(skip) + " " + Repeat(unit, units));
  return At("uc-skip", at) + "uc" + std::to_string(skip) + "x" + std::to_string(units);
}

std::string TOperation::Table() {
  const TTokens tokens(doc_);
  std::vector<size_t> tableWords;
  for (size_t i = 0; i < tokens.Count(); ++i)
    if (IsTableToken(tokens, tokens[i])) tableWords.push_back(i);
  const size_t choice = tableWords.empty() ? random_.Below(2) : random_.Below(3);
  if (choice == 2) {
    // An existing table word removed or repeated: rows and cells out of step.
    const TToken& t = tokens[tableWords[random_.Below(tableWords.size())]];
    if (random_.OneIn(2)) {
      doc_.erase(t.Offset, t.Length);
      return At("table-delete", t.Offset);
    }
    const size_t times = random_.Between(2, 8);
    InsertAt(t.Offset, Repeat(tokens.BytesOf(t), times - 1));
    return At("table-repeat", t.Offset) + "x" + std::to_string(times);
  }
  const size_t at = Boundary(tokens);
  if (choice == 0) {
    // A row whose definitions and cells need not agree.
    const size_t widths = random_.Below(7);
    const size_t cells = random_.Below(9);
    std::string row = random_.OneIn(5) ? "" : "\\trowd";
    for (size_t c = 0; c < widths; ++c) row += "\\cellx" + std::to_string(1000 * (c + 1));
    row += "\\pard";
    for (size_t c = 0; c < cells; ++c) row += "\\intbl c" + std::to_string(c) + "\\cell";
    if (!random_.OneIn(4)) row += "\\row";
    InsertAt(at, row + " ");
    return At("table-row", at) + "w" + std::to_string(widths) + "c" + std::to_string(cells);
  }
  // Nested tables, level by level, each with its own row definition or not.
  const size_t depth = random_.Between(1, 20);
  const size_t cells = random_.Between(1, 5);
  std::string nest;
  for (size_t level = 1; level <= depth; ++level) {
    nest += "\\pard\\intbl\\itap" + std::to_string(level) + " ";
    for (size_t c = 0; c < cells; ++c) nest += "n\\nestcell ";
    if (!random_.OneIn(3)) {
      nest += "{\\*\\nesttableprops\\trowd";
      for (size_t c = 0; c < cells - random_.Below(2); ++c)
        nest += "\\cellx" + std::to_string(500 * (c + 1));
      nest += "\\nestrow}{\\nonesttables \\par}";
    }
  }
  nest += "\\pard\\intbl\\itap1 \\cell\\trowd\\cellx3000\\row ";
  InsertAt(at, nest);
  return At("nested-tables", at) + "d" + std::to_string(depth) + "c" + std::to_string(cells);
}

std::string TOperation::Cut() {
  const TTokens tokens(doc_);
  if (tokens.Count() < 2) return {};
  const size_t at = random_.OneIn(2) ? tokens.StartOf(1 + random_.Below(tokens.Count() - 1))
                                     : 1 + random_.Below(doc_.size() - 1);
  doc_.resize(at);
  return At("cut", at);
}

struct TOperator {
  TFamily Family;
  unsigned Weight;
  std::string (TOperation::*apply)();
};

constexpr TOperator kOperators[] = {
    {kBytes, 3, &TOperation::Flip},       {kTokens, 3, &TOperation::Insert},
    {kTokens, 2, &TOperation::Delete},    {kTokens, 2, &TOperation::RepeatToken},
    {kGroups, 2, &TOperation::Splice},    {kGroups, 1, &TOperation::RepeatGroup},
    {kGroups, 1, &TOperation::NestGroup}, {kWords, 2, &TOperation::LongWord},
    {kNames, 3, &TOperation::LongName},   {kUnicode, 2, &TOperation::UnicodeSkip},
    {kTables, 3, &TOperation::Table},     {kCut, 1, &TOperation::Cut},
};

}  // namespace

bool IsTableWord(std::string_view name) {
  static const std::string_view kWords[] = {"trowd",          "cellx",        "cell",     "row",
                                            "intbl",          "itap",         "nestcell", "nestrow",
                                            "nesttableprops", "nonesttables", "lastrow",  "tsrowd"};
  return std::find(std::begin(kWords), std::end(kWords), name) != std::end(kWords);
}

bool ParseFamilies(std::string_view list, uint32_t& families) {
  families = 0;
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    if (name == "all") {
      families |= kAllFamilies;
      continue;
    }
    const auto* found = std::find_if(std::begin(kFamilyNames), std::end(kFamilyNames),
                                     [&](const TFamilyName& f) { return name == f.Name; });
    if (found == std::end(kFamilyNames)) return false;
    families |= found->Family;
  }
  return families != 0;
}

std::string FamilyNames(uint32_t families) {
  std::string names;
  for (const TFamilyName& f : kFamilyNames)
    if (families & f.Family) {
      if (!names.empty()) names += ',';
      names += f.Name;
    }
  return names;
}

TMutator::TMutator(std::vector<TSeed> seeds, uint32_t families)
    : seeds_(std::move(seeds)), families_(families) {}

TMutant TMutator::Make(uint64_t seed, uint64_t index) const {
  TRandom random = RandomFor(seed, index);
  TMutant mutant;
  // The coin is drawn only with the grammar on, so that without it the documents stay those
  // that each seed made before.
  if ((families_ & kGrammar) &&
      (!(families_ & kAllFamilies) || seeds_.empty() || random.OneIn(2))) {
    TGrammarDocument generated = GrammarDocument(seed, index);
    mutant = {std::move(generated.Bytes), "grammar " + generated.Shapes};
  } else {
    const TSeed& start = seeds_[random.Below(seeds_.size())];
    mutant = {start.Bytes, start.Name};
  }
  unsigned total = 0;
  for (const TOperator& op : kOperators)
    if (families_ & op.Family) total += op.Weight;
  if (total == 0) return mutant;
  const size_t steps = random.Between(1, 3);
  for (size_t step = 0; step < steps; ++step) {
    size_t pick = random.Below(total);
    const TOperator* chosen = nullptr;
    for (const TOperator& op : kOperators) {
      if (!(families_ & op.Family)) continue;
      if (pick < op.Weight) {
        chosen = &op;
        break;
      }
      pick -= op.Weight;
    }
    std::string changed = mutant.Bytes;
    TOperation operation(changed, random, seeds_, families_);
    const std::string how = (operation.*(chosen->apply))();
    if (how.empty() || changed.size() > kLargestDocument) continue;
    mutant.Bytes = std::move(changed);
    mutant.How += " " + how;
  }
  return mutant;
}

}  // namespace campaign
