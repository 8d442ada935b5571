#include "Grammar.h"

#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

namespace campaign {

namespace {

// Past this size a document gets no more blocks: the grammar's findings are about shapes, and
// the layout cost of long documents is the words family's concern.
constexpr size_t kEnoughBytes = 48 * 1024;
constexpr int kDeepestGroup = 6;

constexpr std::string_view kWords[] = {"alpha", "Beta",  "gamma",  "x",   "Lorem", "ipsum",
                                       "dolor", "12.50", "-",      "a,b", "Z",     "cell",
                                       "row",   "rtf",   "(note)", "end."};
constexpr std::string_view kFormatting[] = {
    "\\b ",      "\\b0 ",         "\\i ",          "\\i0 ",    "\\ul ",       "\\ulnone ",
    "\\fs24 ",   "\\fs16 ",       "\\f0 ",         "\\f1 ",    "\\cf1 ",      "\\cf2 ",
    "\\strike ", "\\super ",      "\\nosupersub ", "\\plain ", "\\v ",        "\\v0 ",
    "\\caps ",   "\\highlight3 ", "\\lang1041 ",   "\\cb2 ",   "\\expndtw20 "};
constexpr std::string_view kSymbols[] = {"\\~",       "\\-",       "\\_",       "\\{",
                                         "\\}",       "\\\\",      "\\tab ",    "\\emdash ",
                                         "\\bullet ", "\\lquote ", "\\rquote ", "\\line "};
constexpr std::string_view kParagraphWords[] = {
    "\\ql ",     "\\qc ",     "\\qr ",    "\\qj ",    "\\li720 ",
    "\\ri360 ",  "\\fi-360 ", "\\sa200 ", "\\sb120 ", "\\sl276\\slmult1 ",
    "\\tx1440 ", "\\keepn ",  "\\s1 "};
constexpr int kUnicodes[] = {65, 233, 1234, 8364, 12354, 20013, -3913, 32767, -1, 0};
constexpr std::string_view kCharsets[] = {"\\ansi",
                                          "\\ansi\\ansicpg1252",
                                          "\\ansi\\ansicpg932",
                                          "\\ansi\\ansicpg936",
                                          "\\ansi\\ansicpg1251",
                                          "\\mac",
                                          "\\pc"};
constexpr std::string_view kPictureKinds[] = {"\\pngblip", "\\jpegblip", "\\wmetafile8",
                                              "\\emfblip", "\\dibitmap0"};

// The perturbations of a table written out of step.
enum TFault : uint32_t {
  kNoRowEnd = 1 << 0,         // \row (\nestrow) left out
  kExtraCells = 1 << 1,       // more cells than definitions
  kFewerCells = 1 << 2,       // fewer cells than definitions
  kNoDefinitions = 1 << 3,    // no \trowd or \cellx before the cells
  kLateDefinitions = 1 << 4,  // the \cellx words after the cells
  kUnsorted = 1 << 5,         // \cellx positions that do not increase
  kItapJump = 1 << 6,         // a nested row two levels deeper than its cell
  kNoIntbl = 1 << 7,          // cell paragraphs without \intbl
  kForeignEnd = 1 << 8,       // a nested row ended by \row, or a top row by \nestrow
};
constexpr int kFaultCount = 9;
constexpr std::string_view kFaultNames[kFaultCount] = {
    "no-row-end", "extra-cells", "fewer-cells", "no-definitions", "late-definitions",
    "unsorted",   "itap-jump",   "no-intbl",    "foreign-end"};

class TWriter {
 public:
  explicit TWriter(TRandom& random) : random_(random) {}

  TGrammarDocument Document() {
    out_ += random_.OneIn(20) ? "{\\rtf" : "{\\rtf1";
    Header();
    const size_t blocks = random_.Between(1, 14);
    for (size_t i = 0; i < blocks && out_.size() < kEnoughBytes; ++i) Block(0);
    if (random_.OneIn(30)) {
      Shape("unclosed");
    } else {
      out_ += "}";
    }
    std::string shapes;
    for (const std::string& s : shapes_) shapes += (shapes.empty() ? "" : " ") + s;
    return {std::move(out_), std::move(shapes)};
  }

 private:
  void Shape(const std::string& name) { shapes_.insert(name); }

  std::string Choose(std::initializer_list<std::string_view> items) {
    return std::string(*(items.begin() + random_.Below(items.size())));
  }

  void Open() {
    out_ += '{';
    uc_.push_back(uc_.back());
  }
  void Close() {
    out_ += '}';
    if (uc_.size() > 1) uc_.pop_back();
  }

  // Each draw from the generator is a statement (or an operand of ||, ?:) of its own: the
  // operands of + are evaluated in an unspecified order, and document N must be the same bytes
  // whatever the compiler.
  std::string Number(size_t low, size_t high) { return std::to_string(random_.Between(low, high)); }

  void Header() {
    out_ += random_.Pick(kCharsets);
    out_ += "\\deff0";
    if (random_.OneIn(3)) {
      uc_.back() = static_cast<int>(random_.Below(4));
      out_ += "\\uc" + std::to_string(uc_.back());
      Shape("uc" + std::to_string(uc_.back()));
    }
    out_ += ' ';
    if (!random_.OneIn(4)) FontTable();
    if (random_.OneIn(2)) ColourTable();
    if (random_.OneIn(3)) StyleSheet();
    if (random_.OneIn(4)) Information();
  }

  void FontTable() {
    Shape("fonttbl");
    const bool flat = random_.OneIn(6);
    if (flat) Shape("fonttbl:flat");
    out_ += "{\\fonttbl";
    const size_t fonts = random_.Between(1, 5);
    for (size_t f = 0; f < fonts; ++f) {
      if (!flat) out_ += '{';
      out_ += "\\f" + std::to_string(f) + Choose({"\\froman", "\\fswiss", "\\fmodern", "\\fnil"}) +
              "\\fcharset" + Choose({"0", "128", "134", "204", "2"}) + "\\fprq2 ";
      if (random_.OneIn(3)) out_ += "{\\*\\panose 02020603050405020304}";
      out_ += Choose({"Times New Roman", "Arial", "MS Mincho", "Symbol", "Courier New"});
      if (random_.OneIn(4)) out_ += "{\\*\\falt Arial}";
      if (random_.OneIn(12)) {
        Shape("fonttbl:no-semicolon");
      } else {
        out_ += ';';
      }
      if (!flat) out_ += '}';
    }
    out_ += "}\n";
  }

  void ColourTable() {
    Shape("colortbl");
    out_ += "{\\colortbl;";
    const size_t colours = random_.Between(1, 6);
    for (size_t c = 0; c < colours; ++c) {
      if (c > 0) out_ += ';';
      out_ += "\\red" + Number(0, 255);
      out_ += "\\green" + Number(0, 255);
      out_ += "\\blue" + Number(0, 255);
    }
    // Now and then the last entry's semicolon left out: the engine then shows none of the
    // document's text, so the finding names the shape.
    if (random_.OneIn(10))
      Shape("colortbl:open-last");
    else
      out_ += ';';
    out_ += "}\n";
  }

  void StyleSheet() {
    Shape("stylesheet");
    out_ += "{\\stylesheet";
    const size_t styles = random_.Between(1, 4);
    for (size_t s = 0; s < styles; ++s) {
      out_ += "{\\s" + std::to_string(s) + ' ';
      out_ += random_.Pick(kParagraphWords);
      out_ += random_.Pick(kFormatting);
      if (random_.OneIn(3)) out_ += "\\sbasedon0\\snext0 ";
      out_ += Choose({"Normal", "heading 1", "Body Text", "List"});
      out_ += ";}";
    }
    if (random_.OneIn(4)) out_ += "{\\*\\cs10 \\additive Default Paragraph Font;}";
    out_ += "}\n";
  }

  void Information() {
    Shape("info");
    out_ += "{\\info{\\title ";
    Words(random_.Between(1, 4));
    out_ += "}{\\author ";
    Words(1);
    out_ += "}{\\creatim\\yr20" + Number(10, 25);
    out_ += "\\mo" + Number(1, 12);
    out_ += "\\dy" + Number(1, 28) + "}}\n";
  }

  void Words(size_t count) {
    for (size_t w = 0; w < count; ++w) {
      if (w > 0) out_ += ' ';
      out_ += random_.Pick(kWords);
    }
  }

  void Block(int depth) {
    switch (random_.Below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        return Paragraph(depth);
      case 7:
      case 8:
        return Group(depth);
      case 9:
      case 10:
      case 11:
        return Destination(depth);
      case 12:
        return Picture();
      case 13:
        return Binary();
      case 14:
        return StrayTableWord();
      default:
        return Table();
    }
  }

  void Paragraph(int depth, bool inCell = false) {
    if (!inCell && random_.OneIn(2)) out_ += "\\pard ";
    if (random_.OneIn(2)) out_ += random_.Pick(kParagraphWords);
    const size_t pieces = random_.Between(1, 6);
    for (size_t i = 0; i < pieces; ++i) Inline(depth);
    if (inCell) return;
    switch (random_.Below(10)) {
      case 0:
        out_ += "\\line ";
        break;
      case 1:
        break;
      default:
        out_ += "\\par\n";
    }
  }

  void Inline(int depth) {
    switch (random_.Below(12)) {
      case 0:
      case 1:
      case 2:
      case 3:
        return Text();
      case 4:
      case 5:
        out_ += random_.Pick(kFormatting);
        return;
      case 6:
        return Unicode();
      case 7:
        return HexEscape();
      case 8:
        out_ += random_.Pick(kSymbols);
        return;
      case 9:
        if (depth < kDeepestGroup) {
          Open();
          out_ += random_.Pick(kFormatting);
          Inline(depth + 1);
          Close();
        }
        return;
      case 10:
        if (random_.OneIn(3)) return UcWord();
        return Text();
      default:
        return Text();
    }
  }

  void Text() {
    if (random_.OneIn(60)) {
      Shape("long-run");
      const std::string word(random_.Pick(kWords));
      const size_t end = out_.size() + random_.Between(1000, 12000);
      while (out_.size() < end) out_ += word + ' ';
      return;
    }
    Words(random_.Between(1, 8));
    out_ += ' ';
  }

  void UcWord() {
    uc_.back() = static_cast<int>(random_.Below(4));
    out_ += "\\uc" + std::to_string(uc_.back()) + ' ';
    Shape("uc-in-body");
  }

  // \uN followed by as many fallback characters as \ucN says (in step), or by fewer, so that
  // the skip takes what follows: a control word, a brace, an escape.
  void Unicode() {
    Shape("unicode");
    out_ += "\\u" + std::to_string(random_.Pick(kUnicodes));
    const int skip = uc_.back();
    if (random_.OneIn(6) && skip > 0) {
      Shape("unicode:short-fallback");
      out_ += Choose({" ", "\\'3f", "\\b ", "}{", "\\par "});
      return;
    }
    if (skip == 0) {
      out_ += ' ';
      return;
    }
    for (int i = 0; i < skip; ++i) out_ += random_.OneIn(3) ? "\\'3f" : "?";
  }

  void HexEscape() {
    Shape("hex");
    static constexpr char kDigits[] = "0123456789abcdef";
    if (random_.OneIn(15)) {
      Shape("hex:broken");
      out_ += Choose({"\\'4", "\\'zz", "\\'"});
      return;
    }
    out_ += "\\'";
    out_ += kDigits[random_.Below(16)];
    out_ += kDigits[random_.Below(16)];
  }

  void Group(int depth) {
    if (depth >= kDeepestGroup) return Paragraph(depth);
    Shape("group");
    Open();
    out_ += random_.Pick(kFormatting);
    const size_t blocks = random_.Between(1, 3);
    for (size_t i = 0; i < blocks && out_.size() < kEnoughBytes; ++i)
      random_.OneIn(3) ? Group(depth + 1) : Paragraph(depth + 1);
    Close();
  }

  void Destination(int depth) {
    switch (random_.Below(9)) {
      case 0:
        Shape("dest:bookmark");
        out_ += "{\\*\\bkmkstart mark" + Number(1, 9) + "}";
        Text();
        out_ += "{\\*\\bkmkend mark" + Number(1, 9) + "}";
        return;
      case 1:
        Shape("dest:field");
        out_ += "{\\field{\\*\\fldinst{ HYPERLINK \"http://example.org/" + Number(1, 99) +
                "\" }}{\\fldrslt{";
        Text();
        out_ += "}}}";
        return;
      case 2:
        Shape("dest:footnote");
        out_ += "\\chftn{\\footnote \\pard ";
        Paragraph(depth + 1, true);
        out_ += "\\par}";
        return;
      case 3:
        Shape("dest:header");
        out_ += "{\\header \\pard ";
        Paragraph(depth + 1, true);
        out_ += "\\par}";
        return;
      case 4:
        Shape("dest:object");
        out_ += "{\\object\\objemb{\\*\\objclass Word.Document.8}{\\*\\objdata " + Hex(8, 64) +
                "}{\\result{";
        Text();
        out_ += "}}}";
        return;
      case 5:
        Shape("dest:unknown");
        out_ += "{\\*\\" +
                std::string(Choose({"foo", "generator", "xmlnstbl", "rsidtbl", "themedata"})) + ' ';
        Text();
        out_ += "}";
        return;
      case 6:
        Shape("dest:shppict");
        out_ += "{\\*\\shppict";
        Picture();
        out_ += "}{\\nonshppict";
        Picture();
        out_ += "}";
        return;
      case 7:
        Shape("dest:known-word-starred");
        out_ += "{\\*\\" + std::string(Choose({"b", "par", "i", "f0", "fs20"})) + ' ';
        Text();
        out_ += "}";
        return;
      default:
        Shape("dest:listtext");
        out_ += "{\\listtext\\pard\\plain \\'b7\\tab}";
        Text();
        return;
    }
  }

  std::string Hex(size_t least, size_t most) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    const size_t bytes = random_.Between(least, most);
    for (size_t i = 0; i < bytes; ++i) {
      hex += kDigits[random_.Below(16)];
      hex += kDigits[random_.Below(16)];
      if (i % 64 == 63) hex += '\n';
    }
    return hex;
  }

  // A little-endian 32-bit value as hex, as a \pict's data holds it.
  static std::string HexOf(uint32_t value, int bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < bytes; ++i, value >>= 8) {
      hex += kDigits[(value >> 4) & 15];
      hex += kDigits[value & 15];
    }
    return hex;
  }

  // A device-independent bitmap whose header agrees with its data: width x height x 24 bits.
  std::string Bitmap(uint32_t width, uint32_t height) {
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    std::string hex = HexOf(40, 4) + HexOf(width, 4) + HexOf(height, 4) + HexOf(1, 2) +
                      HexOf(24, 2) + HexOf(0, 4) + HexOf(stride * height, 4) + HexOf(0, 16);
    for (uint32_t i = 0; i < stride * height; ++i) hex += HexOf(static_cast<uint32_t>(i * 37), 1);
    return hex;
  }

  void Picture() {
    const std::string_view kind = random_.Pick(kPictureKinds);
    Shape("pict:" + std::string(kind.substr(1)));
    const uint32_t width = static_cast<uint32_t>(random_.Between(1, 4));
    const uint32_t height = static_cast<uint32_t>(random_.Between(1, 4));
    out_ += "{\\pict" + std::string(kind) + "\\picw" + std::to_string(width * 26) + "\\pich" +
            std::to_string(height * 26);
    out_ += "\\picwgoal" + Number(100, 2000);
    out_ += "\\pichgoal" + Number(100, 2000) + '\n';
    out_ += kind == "\\dibitmap0" ? Bitmap(width, height) : Hex(4, 96);
    out_ += "}";
  }

  // \binN with its N bytes, braces and backslashes among them.
  void Binary() {
    Shape("bin");
    static constexpr char kBytes[] = "{}\\ab\r\n\0\x7f\xff";
    const size_t count = random_.Between(0, 24);
    out_ += "{\\*\\blob\\bin" + std::to_string(count) + ' ';
    for (size_t i = 0; i < count; ++i) out_ += kBytes[random_.Below(sizeof kBytes - 1)];
    out_ += "}";
  }

  void StrayTableWord() {
    Shape("stray-table-word");
    out_ += Choose({"\\cell ", "\\row ", "\\nestcell ", "\\nestrow ", "\\intbl ", "\\itap2 ",
                    "\\cellx1000 ", "\\trowd "});
    Text();
  }

  // A table of rows at the top level, written in step or with faults; its cells may hold
  // nested rows.
  void Table() {
    const bool inStep = !random_.OneIn(3);
    uint32_t faults = 0;
    if (!inStep) {
      const size_t count = random_.Between(1, 3);
      for (size_t i = 0; i < count; ++i) faults |= 1u << random_.Below(kFaultCount);
      for (int f = 0; f < kFaultCount; ++f)
        if (faults & (1u << f)) Shape("tables:" + std::string(kFaultNames[f]));
    }
    Shape(inStep ? "tables:in-step" : "tables:out-of-step");
    out_ += "\\pard ";
    const size_t rows = random_.Between(1, 4);
    for (size_t r = 0; r < rows && out_.size() < kEnoughBytes; ++r) Row(1, faults);
    out_ += "\\pard ";
    if (random_.OneIn(2)) Paragraph(0);
  }

  std::string Definitions(size_t cells, uint32_t faults) {
    std::string defs;
    int position = 0;
    for (size_t c = 0; c < cells; ++c) {
      position += static_cast<int>(random_.Between(600, 2400));
      const int written = (faults & kUnsorted) && c % 2 == 1 ? position - 3000 : position;
      if (random_.OneIn(3)) defs += "\\clbrdrt\\brdrs\\brdrw10 ";
      if (random_.OneIn(5)) defs += Choose({"\\clvmgf", "\\clmgf", "\\clvertalc"});
      defs += "\\cellx" + std::to_string(written);
    }
    return defs;
  }

  // One row at nesting level `level` (1 at the top). In step: the definitions, each cell's
  // paragraphs ended by \cell (\nestcell), then the row's end; a nested row keeps its
  // definitions in {\*\nesttableprops ...\nestrow} after its cells, as word processors write.
  void Row(int level, uint32_t faults) {
    size_t cells = random_.Between(1, 5);
    const size_t defined = cells;
    if (faults & kExtraCells) cells += random_.Between(1, 3);
    if ((faults & kFewerCells) && cells > 1) cells -= random_.Between(1, cells - 1);
    const std::string defs = Definitions(defined, faults);
    const bool nested = level > 1;
    const bool early = !nested && !(faults & (kNoDefinitions | kLateDefinitions));
    if (early) out_ += "\\trowd\\trgaph108" + defs + ' ';
    for (size_t c = 0; c < cells && out_.size() < kEnoughBytes; ++c) Cell(level, faults);
    if (!nested && (faults & kLateDefinitions)) out_ += "\\trowd" + defs + ' ';
    if (faults & kNoRowEnd) return;
    if (nested) {
      out_ += "{\\*\\nesttableprops\\trowd\\trgaph108" + defs +
              ((faults & kForeignEnd) ? "\\row}" : "\\nestrow}");
      out_ += "{\\nonesttables\\par}";
      return;
    }
    if (random_.OneIn(3)) {
      // As word processors write it: the row's definitions again just before its end.
      out_ += "\\pard\\intbl{\\trowd\\trgaph108" + defs +
              ((faults & kForeignEnd) ? "\\nestrow}" : "\\row}");
    } else {
      out_ += (faults & kForeignEnd) ? "\\nestrow " : "\\row ";
    }
    out_ += '\n';
  }

  void Cell(int level, uint32_t faults) {
    const std::string itap = level > 1 || random_.OneIn(3) ? "\\itap" + std::to_string(level) : "";
    const std::string intbl = (faults & kNoIntbl) ? "" : "\\intbl";
    out_ += "\\pard" + intbl + itap + ' ';
    if (random_.OneIn(8)) Picture();
    if (random_.OneIn(6)) Destination(1);
    Paragraph(1, true);
    if (random_.OneIn(4)) {
      out_ += "\\par ";
      Paragraph(1, true);
    }
    if (level < 4 && random_.OneIn(level == 1 ? 8 : 6)) {
      // A nested row inside this cell, then the cell's own last paragraph at its level.
      const int inner = (faults & kItapJump) ? level + 2 : level + 1;
      Shape("nested:" + std::to_string(inner));
      Row(inner, faults);
      out_ += "\\pard" + intbl + "\\itap" + std::to_string(level) + ' ';
      Text();
    }
    out_ += level > 1 ? "\\nestcell " : "\\cell ";
  }

  TRandom& random_;
  std::string out_;
  std::set<std::string> shapes_;
  std::vector<int> uc_{1};  // the \ucN in force in each open group, the document's first
};

}  // namespace

TGrammarDocument GrammarDocument(TRandom& random) {
  return TWriter(random).Document();
}

TGrammarDocument GrammarDocument(uint64_t seed, uint64_t index) {
  TRandom random = RandomFor(seed ^ 0x6772616D6D6172ull, index);  // "grammar"
  return GrammarDocument(random);
}

}  // namespace campaign
