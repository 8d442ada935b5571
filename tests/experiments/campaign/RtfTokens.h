// The tokens of an RTF document as the mutations see them: braces, control words, control
// symbols, hex escapes and runs of text, each with its place in the bytes, its group's partner
// brace, and whether it lies in a font table or a style sheet. A loose reading, enough to cut
// and splice documents at their joints; it is not a model of any engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace campaign {

enum class TTokenKind : uint8_t { Open, Close, Word, Symbol, Hex, Text };

// Which table a token lies in, counting every group inside it.
enum class TTable : uint8_t { None, Fonts, Styles };

struct TToken {
  TTokenKind Kind;
  size_t Offset;
  size_t Length;              // the delimiting space of a control word included
  size_t Letters = 0;         // a control word's letters
  size_t Partner = SIZE_MAX;  // for a brace: the index of the brace that matches it
  TTable Table = TTable::None;
};

class TTokens {
 public:
  explicit TTokens(std::string_view document);

  [[nodiscard]] const std::vector<TToken>& All() const { return tokens_; }
  [[nodiscard]] size_t Count() const { return tokens_.size(); }
  [[nodiscard]] const TToken& operator[](size_t i) const { return tokens_[i]; }
  [[nodiscard]] std::string_view BytesOf(const TToken& t) const {
    return document_.substr(t.Offset, t.Length);
  }
  // A control word's name without the backslash, parameter and delimiter.
  [[nodiscard]] std::string_view NameOf(const TToken& t) const {
    return document_.substr(t.Offset + 1, t.Letters);
  }
  // The offset where token i starts, or the document's end for i == Count().
  [[nodiscard]] size_t StartOf(size_t i) const {
    return i < tokens_.size() ? tokens_[i].Offset : document_.size();
  }
  // The bytes of tokens [first, last).
  [[nodiscard]] std::string_view Span(size_t first, size_t last) const {
    return document_.substr(StartOf(first), StartOf(last) - StartOf(first));
  }
  // Indexes of the opening braces whose group is closed.
  [[nodiscard]] std::vector<size_t> Groups() const;

 private:
  std::string_view document_;
  std::vector<TToken> tokens_;
};

}  // namespace campaign
