#include "Differential.h"

#include <cstdio>

namespace campaign {

namespace {

constexpr size_t kBefore = 12;
constexpr size_t kAfter = 24;

bool Crashed(const THostReport& r) {
  return r.Kind == THostReport::TKind::Crashed ||
         (r.Kind == THostReport::TKind::Loaded && !r.HeapValid);
}

std::string SideOf(bool view, bool engine) {
  return view && engine ? "both" : view ? "RtfView" : "engine";
}

std::string Escaped(const std::wstring& text, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r') {
      out += "\\r";
    } else if (c == L'\n') {
      out += "\\n";
    } else if (c == L'\t') {
      out += "\\t";
    } else if (c == L'\'' || c == L'\\' || c == L'|') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char code[12];
      std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
      out += code;
    }
  }
  return out;
}

std::string Around(const std::wstring& text, size_t at) {
  const size_t from = at > kBefore ? at - kBefore : 0;
  std::string out = "'";
  if (from > 0) out += "...";
  out += Escaped(text, from, at);
  out += '|';
  out += Escaped(text, at, at + kAfter);
  if (at + kAfter < text.size()) out += "...";
  out += '\'';
  return out;
}

}  // namespace

const char* NameOf(TDifference difference) {
  static const char* const kNames[kDifferenceCount] = {"same",  "other text", "refused",
                                                       "crash", "hang",       "broken"};
  return kNames[static_cast<int>(difference)];
}

TDifferenceRow Classify(const TShown& view, const TShown& engine) {
  const THostReport& v = view.Report;
  const THostReport& e = engine.Report;
  if (v.Kind == THostReport::TKind::Broken || e.Kind == THostReport::TKind::Broken)
    return {TDifference::Broken, ""};
  // A crash outranks a hang: a side that crashed cannot also have been waited for.
  if (Crashed(v) || Crashed(e)) return {TDifference::Crash, SideOf(Crashed(v), Crashed(e))};
  const bool viewHung = v.Kind == THostReport::TKind::Hung;
  const bool engineHung = e.Kind == THostReport::TKind::Hung;
  if (viewHung || engineHung) return {TDifference::Hang, SideOf(viewHung, engineHung)};
  switch (Judge(view, engine).Finding) {
    case TFindingClass::Refused:
      return {TDifference::Refused, ""};
    case TFindingClass::Differs:
    case TFindingClass::Accepted:
      return {TDifference::OtherText, ""};
    default:
      return {TDifference::Same, ""};
  }
}

std::string DifferenceExcerpt(const std::wstring& view, const std::wstring& engine) {
  size_t at = 0;
  while (at < view.size() && at < engine.size() && view[at] == engine[at]) ++at;
  if (at == view.size() && at == engine.size()) return "";
  return "at " + std::to_string(at) + ": " + Around(view, at) + " / " + Around(engine, at);
}

}  // namespace campaign
