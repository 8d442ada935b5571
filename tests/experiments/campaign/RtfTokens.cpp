#include "RtfTokens.h"

#include "RtfCharacters.h"

namespace campaign {

namespace {

bool IsLetter(char c) {
  return vcl::IsRtfLetter(static_cast<uint8_t>(c));
}
bool IsDigit(char c) {
  return vcl::IsRtfDigit(static_cast<uint8_t>(c));
}

// The token that starts at offset at.
TToken Scan(std::string_view d, size_t at) {
  const char c = d[at];
  if (c == '{') return {TTokenKind::Open, at, 1};
  if (c == '}') return {TTokenKind::Close, at, 1};
  if (c != '\\') {
    size_t end = at;
    while (end < d.size() && d[end] != '\\' && d[end] != '{' && d[end] != '}') ++end;
    return {TTokenKind::Text, at, end - at};
  }
  if (at + 1 >= d.size()) return {TTokenKind::Symbol, at, 1};
  const char next = d[at + 1];
  if (next == '\'') return {TTokenKind::Hex, at, std::min<size_t>(4, d.size() - at)};
  if (!IsLetter(next)) return {TTokenKind::Symbol, at, 2};
  size_t end = at + 1;
  while (end < d.size() && IsLetter(d[end])) ++end;
  const size_t letters = end - at - 1;
  if (end < d.size() && d[end] == '-') ++end;
  while (end < d.size() && IsDigit(d[end])) ++end;
  if (end < d.size() && d[end] == ' ') ++end;
  TToken word{TTokenKind::Word, at, end - at};
  word.Letters = letters;
  return word;
}

}  // namespace

TTokens::TTokens(std::string_view document) : document_(document) {
  for (size_t at = 0; at < document.size();) {
    tokens_.push_back(Scan(document, at));
    at += tokens_.back().Length;
  }
  // Partners, and the table each token lies in: a group is a table when its first word (after
  // \* if there is one) is \fonttbl or \stylesheet, and so is everything inside it.
  struct TOpen {
    size_t Index;
    TTable Table;
  };
  std::vector<TOpen> open;
  TTable current = TTable::None;
  for (size_t i = 0; i < tokens_.size(); ++i) {
    TToken& t = tokens_[i];
    if (t.Kind == TTokenKind::Open) {
      open.push_back({i, current});
      size_t first = i + 1;
      if (first < tokens_.size() && BytesOf(tokens_[first]) == "\\*") ++first;
      if (current == TTable::None && first < tokens_.size() &&
          tokens_[first].Kind == TTokenKind::Word) {
        const std::string_view name = NameOf(tokens_[first]);
        if (name == "fonttbl") current = TTable::Fonts;
        if (name == "stylesheet") current = TTable::Styles;
      }
    } else if (t.Kind == TTokenKind::Close && !open.empty()) {
      t.Partner = open.back().Index;
      tokens_[open.back().Index].Partner = i;
      current = open.back().Table;
      open.pop_back();
    }
    t.Table = current;
  }
}

std::vector<size_t> TTokens::Groups() const {
  std::vector<size_t> groups;
  for (size_t i = 0; i < tokens_.size(); ++i)
    if (tokens_[i].Kind == TTokenKind::Open && tokens_[i].Partner != SIZE_MAX) groups.push_back(i);
  return groups;
}

}  // namespace campaign
