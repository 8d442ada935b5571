#include "RtfControlWords.h"

#include <algorithm>
#include <iterator>

namespace vcl {

namespace {

struct TNamedWord {
  std::string_view Name;
  TRtfWord Word;
};

}  // namespace

TRtfWord RtfWordOf(std::string_view name) {
  // In the order of their names, for the search. The destinations that the engine skips were
  // measured one by one: text and \cellx inside "{\word ...}" are not read.
  static constexpr TNamedWord kWords[] = {
      {"aftncn", TRtfWord::Skipped},
      {"aftnsep", TRtfWord::Skipped},
      {"aftnsepc", TRtfWord::Skipped},
      {"annotation", TRtfWord::Skipped},
      {"ansicpg", TRtfWord::AnsiCodePage},
      {"atnauthor", TRtfWord::Skipped},
      {"atnicn", TRtfWord::Skipped},
      {"atnid", TRtfWord::Skipped},
      {"atnref", TRtfWord::Skipped},
      {"atntime", TRtfWord::Skipped},
      {"atrfend", TRtfWord::Skipped},
      {"atrfstart", TRtfWord::Skipped},
      {"author", TRtfWord::Skipped},
      {"bin", TRtfWord::Bin},
      {"bkmkend", TRtfWord::Skipped},
      {"bkmkstart", TRtfWord::Skipped},
      {"bullet", TRtfWord::Character},
      {"cell", TRtfWord::Cell},
      {"cellx", TRtfWord::CellX},
      {"colortbl", TRtfWord::ColorTable},
      {"comment", TRtfWord::Skipped},
      {"datafield", TRtfWord::Skipped},
      {"do", TRtfWord::Skipped},
      {"doccomm", TRtfWord::Skipped},
      {"emdash", TRtfWord::Character},
      {"emspace", TRtfWord::Character},
      {"endash", TRtfWord::Character},
      {"enspace", TRtfWord::Character},
      {"f", TRtfWord::F},
      {"falt", TRtfWord::Skipped},
      {"field", TRtfWord::OwnReader},
      {"file", TRtfWord::Skipped},
      {"filetbl", TRtfWord::Skipped},
      {"fldinst", TRtfWord::Skipped},
      {"fldrslt", TRtfWord::Skipped},
      {"fontfile", TRtfWord::Skipped},
      {"fonttbl", TRtfWord::FontTable},
      {"footer", TRtfWord::Skipped},
      {"footerf", TRtfWord::Skipped},
      {"footerl", TRtfWord::Skipped},
      {"footerr", TRtfWord::Skipped},
      {"footnote", TRtfWord::Skipped},
      {"ftncn", TRtfWord::Skipped},
      {"ftnsep", TRtfWord::Skipped},
      {"ftnsepc", TRtfWord::Skipped},
      {"generator", TRtfWord::Skipped},
      {"header", TRtfWord::Skipped},
      {"headerf", TRtfWord::Skipped},
      {"headerl", TRtfWord::Skipped},
      {"headerr", TRtfWord::Skipped},
      {"info", TRtfWord::OwnReader},
      {"intbl", TRtfWord::InTable},
      {"itap", TRtfWord::Itap},
      {"keycode", TRtfWord::Skipped},
      {"keywords", TRtfWord::Skipped},
      {"ldblquote", TRtfWord::Character},
      {"line", TRtfWord::Line},
      {"lquote", TRtfWord::Character},
      {"ltrmark", TRtfWord::Character},
      {"nestcell", TRtfWord::Cell},
      {"nestrow", TRtfWord::Row},
      {"nesttableprops", TRtfWord::ReadAfterStar},
      {"nextfile", TRtfWord::Skipped},
      {"nonesttables", TRtfWord::Skipped},
      {"nonshppict", TRtfWord::Skipped},
      {"objalias", TRtfWord::Skipped},
      {"objclass", TRtfWord::Skipped},
      {"objdata", TRtfWord::Skipped},
      {"object", TRtfWord::Object},
      {"objname", TRtfWord::Skipped},
      {"objsect", TRtfWord::Skipped},
      {"operator", TRtfWord::Skipped},
      {"page", TRtfWord::Paragraph},
      {"par", TRtfWord::Paragraph},
      {"pard", TRtfWord::ParagraphDefaults},
      {"pict", TRtfWord::Picture},
      {"pn", TRtfWord::Skipped},
      {"pnseclvl", TRtfWord::Skipped},
      {"pntext", TRtfWord::Skipped},
      {"pntxta", TRtfWord::Skipped},
      {"pntxtb", TRtfWord::Skipped},
      {"qmspace", TRtfWord::Character},
      {"rdblquote", TRtfWord::Character},
      {"result", TRtfWord::Result},
      {"revtbl", TRtfWord::Skipped},
      {"row", TRtfWord::Row},
      {"rquote", TRtfWord::Character},
      {"rtlmark", TRtfWord::Character},
      {"rxe", TRtfWord::Skipped},
      {"sect", TRtfWord::Paragraph},
      {"shppict", TRtfWord::ReadAfterStar},
      {"stylesheet", TRtfWord::StyleSheet},
      {"subject", TRtfWord::Skipped},
      {"tab", TRtfWord::Tab},
      {"tc", TRtfWord::Skipped},
      {"template", TRtfWord::Skipped},
      {"title", TRtfWord::Skipped},
      {"trowd", TRtfWord::RowDefinition},
      {"txe", TRtfWord::Skipped},
      {"u", TRtfWord::U},
      {"uc", TRtfWord::Uc},
      {"version", TRtfWord::Skipped},
      {"xe", TRtfWord::Skipped},
      {"zwj", TRtfWord::Character},
      {"zwnj", TRtfWord::Character},
  };
  const auto found =
      std::lower_bound(std::begin(kWords), std::end(kWords), name,
                       [](const TNamedWord& w, std::string_view n) { return w.Name < n; });
  return found != std::end(kWords) && found->Name == name ? found->Word : TRtfWord::Other;
}

// Measured one by one on Wine's engine with "{\\*\\word x}y": for these it showed "xy", for 99
// other destinations and words of the format "y". (\\intbl is not among them.)
bool RtfEngineReadsAfterStar(std::string_view name) {
  static constexpr std::string_view kRead[] = {
      "ab",        "af",        "afs",       "ai",       "ansi",       "b",
      "bin",       "blue",      "box",       "brdrb",    "brdrl",      "brdrr",
      "brdrs",     "brdrt",     "brdrw",     "bullet",   "buptim",     "caps",
      "cell",      "cellx",     "cf",        "clbrdrb",  "clbrdrl",    "clbrdrr",
      "clbrdrt",   "creatim",   "cs",        "deff",     "dn",         "dptxbx",
      "ds",        "dy",        "edmins",    "emdash",   "emfblip",    "emspace",
      "endash",    "enspace",   "expnd",     "expndtw",  "f",          "fi",
      "fs",        "green",     "highlight", "hr",       "hyphpar",    "i",
      "id",        "itap",      "keep",      "keepn",    "kerning",    "lang",
      "ldblquote", "li",        "line",      "lquote",   "ltrch",      "ltrmark",
      "ltrpar",    "min",       "mo",        "nestcell", "nestrow",    "nesttableprops",
      "nofchars",  "nofpages",  "nofwords",  "noline",   "nosupersub", "nowidctlpar",
      "objemb",    "objh",      "objw",      "page",     "pagebb",     "par",
      "pard",      "pich",      "pichgoal",  "picw",     "picwgoal",   "plain",
      "printim",   "qc",        "qj",        "ql",       "qr",         "rdblquote",
      "red",       "revtim",    "ri",        "row",      "rquote",     "rtf",
      "rtlch",     "rtlmark",   "rtlpar",    "s",        "sa",         "sb",
      "scaps",     "sect",      "sectd",     "shad",     "shppict",    "sl",
      "slmult",    "strike",    "sub",       "super",    "tab",        "tb",
      "tqc",       "tqdec",     "tqr",       "trgaph",   "trleft",     "trowd",
      "trqc",      "trql",      "trrh",      "tx",       "uc",         "ul",
      "uld",       "uldb",      "ulnone",    "ulw",      "up",         "v",
      "wbitmap",   "wmetafile", "yr",        "zwj",      "zwnj",
  };
  return std::binary_search(std::begin(kRead), std::end(kRead), name);
}

}  // namespace vcl
