#include "LayoutText.h"

#include "LayoutStream.h"
#include "Unicode.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <vector>

namespace layoutc {

namespace {

// The binary form's limits; the parser reports them with a line number rather than leaving the
// writer to refuse the tree.
constexpr int kMaxDepth = vcl::kMaxLayoutDepth;
constexpr size_t kMaxNameLength = vcl::kMaxLayoutNameLength;

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNamePart(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

struct TToken {
  enum class TKind { Name, Integer, String, Punct, End };
  TKind Kind = TKind::End;
  std::string Text;   // Name: the name; Punct: the character
  std::wstring Wide;  // String: its decoded text
  int64_t Integer = 0;
  int Line = 1;
  int Column = 1;

  bool Is(char punct) const { return Kind == TKind::Punct && Text.size() == 1 && Text[0] == punct; }
};

// Cuts the whole text into tokens first, so that the parser can look one token ahead.
class TLexer {
 public:
  explicit TLexer(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
  }

  std::vector<TToken> Tokens() {
    std::vector<TToken> tokens;
    for (;;) {
      SkipSpaceAndComments();
      TToken token;
      token.Line = line_;
      token.Column = column_;
      if (pos_ == text_.size()) {
        tokens.push_back(token);
        return tokens;
      }
      const char c = text_[pos_];
      if (IsNameStart(c)) {
        LexName(token);
      } else if (IsDigit(c) || c == '-') {
        LexInteger(token);
      } else if (c == '"') {
        LexString(token);
      } else if (std::string_view(":={}[],").find(c) != std::string_view::npos) {
        token.Kind = TToken::TKind::Punct;
        token.Text = std::string(1, c);
        Advance();
      } else if (static_cast<unsigned char>(c) >= 0x80) {
        Fail("a character outside ASCII may appear only inside a string or a comment");
      } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        Fail("unexpected control character " + std::to_string(static_cast<int>(c)));
      } else {
        Fail(std::string("unexpected character '") + c + "'");
      }
      tokens.push_back(std::move(token));
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw ELayoutTextError(line_, column_, why);
  }

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek(size_t ahead = 0) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }

  // Moves one byte on, keeping the line and the column (in characters) up to date.
  void Advance() {
    const char c = text_[pos_++];
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column_;
    }
  }

  void SkipSpaceAndComments() {
    while (!AtEnd()) {
      const char c = Peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else if (c == '/' && Peek(1) == '/') {
        while (!AtEnd() && Peek() != '\n') Advance();
      } else if (c == '/') {
        Fail("a comment begins with \"//\"");
      } else {
        return;
      }
    }
  }

  void LexName(TToken& token) {
    token.Kind = TToken::TKind::Name;
    for (;;) {
      while (!AtEnd() && IsNamePart(Peek())) {
        token.Text += Peek();
        Advance();
      }
      if (Peek() != '.') break;
      token.Text += '.';
      Advance();
      if (!IsNameStart(Peek())) Fail("a name must follow the \".\" in " + token.Text);
    }
    if (token.Text.size() > kMaxNameLength)
      throw ELayoutTextError(token.Line, token.Column,
                             "the name " + token.Text.substr(0, 20) + "... is longer than " +
                                 std::to_string(kMaxNameLength) + " characters");
  }

  void LexInteger(TToken& token) {
    token.Kind = TToken::TKind::Integer;
    const bool negative = Peek() == '-';
    if (negative) Advance();
    if (!IsDigit(Peek())) Fail("a digit must follow \"-\"");
    // Magnitudes up to 2^31 fit either sign; stop counting beyond that so nothing overflows.
    constexpr int64_t kLimit = int64_t{1} << 31;
    int64_t magnitude = 0;
    while (IsDigit(Peek())) {
      magnitude = std::min(kLimit + 1, magnitude * 10 + (Peek() - '0'));
      Advance();
    }
    if (IsNamePart(Peek())) Fail("a number runs into a name; put a space between them");
    token.Integer = negative ? -magnitude : magnitude;
    if (token.Integer < std::numeric_limits<int32_t>::min() ||
        token.Integer > std::numeric_limits<int32_t>::max())
      throw ELayoutTextError(token.Line, token.Column,
                             "the integer is outside the 32-bit range -2147483648..2147483647");
  }

  void LexString(TToken& token) {
    token.Kind = TToken::TKind::String;
    Advance();  // the opening quote
    for (;;) {
      if (AtEnd()) Fail("the file ends inside a string");
      const auto c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        Advance();
        return;
      }
      if (c == '\n' || c == '\r') Fail("a string must end on the line where it begins");
      if (c < 0x20 || c == 0x7F) Fail("a control character inside a string; write \\t, \\n or \\r");
      if (c == '\\') {
        LexEscape(token.Wide);
      } else if (c < 0x80) {
        token.Wide += static_cast<wchar_t>(c);
        Advance();
      } else {
        vcl::AppendCodePoint(token.Wide, DecodeUtf8());
      }
    }
  }

  void LexEscape(std::wstring& text) {
    Advance();  // the backslash
    const char c = Peek();
    switch (c) {
      case '"':
      case '\\':
        text += static_cast<wchar_t>(c);
        Advance();
        return;
      case 'n':
        text += L'\n';
        Advance();
        return;
      case 'r':
        text += L'\r';
        Advance();
        return;
      case 't':
        text += L'\t';
        Advance();
        return;
      case 'u':
        vcl::AppendCodePoint(text, LexCodePointEscape());
        return;
      default:
        Fail("unknown escape; a string knows \\\" \\\\ \\n \\r \\t and \\u{hex}");
    }
  }

  // "\u{" hex digits "}", the backslash already passed.
  char32_t LexCodePointEscape() {
    Advance();  // u
    if (Peek() != '{') Fail("\\u needs its code in braces, as \\u{3042}");
    Advance();
    char32_t value = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(Peek())) && digits <= 6; ++digits) {
      const char h = Peek();
      value = value * 16 + (IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
      Advance();
    }
    if (digits == 0 || digits > 6 || Peek() != '}')
      Fail("\\u{...} takes 1 to 6 hexadecimal digits");
    Advance();
    if (!vcl::IsScalarValue(value)) Fail("\\u{...} names no Unicode character");
    return value;
  }

  // One UTF-8 sequence; refuses stray, overlong and surrogate forms and values beyond U+10FFFF.
  char32_t DecodeUtf8() {
    uint8_t sequence[4] = {static_cast<uint8_t>(Peek())};
    const size_t length = vcl::Utf8SequenceLength(sequence[0]);
    if (length < 2) Fail("the string is not valid UTF-8");
    for (size_t i = 1; i < length; ++i) {
      sequence[i] = static_cast<uint8_t>(Peek(i));
      if (!vcl::IsUtf8Continuation(sequence[0], i, sequence[i]))
        Fail("the string is not valid UTF-8");
    }
    for (size_t i = 0; i < length; ++i) Advance();
    return vcl::Utf8CodePoint({sequence, length});
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class TParser {
 public:
  explicit TParser(std::vector<TToken> tokens) : tokens_(std::move(tokens)) {}

  vcl::TLayoutNode File() {
    vcl::TLayoutNode root = Component(1);
    if (Peek().Kind != TToken::TKind::End)
      Fail(Peek(), "the file holds one root component; nothing may follow its \"}\"");
    return root;
  }

 private:
  [[noreturn]] static void Fail(const TToken& at, const std::string& why) {
    throw ELayoutTextError(at.Line, at.Column, why);
  }

  const TToken& Peek(size_t ahead = 0) const {
    return tokens_[std::min(next_ + ahead, tokens_.size() - 1)];
  }
  const TToken& Take() {
    const TToken& token = Peek();
    if (next_ < tokens_.size() - 1) ++next_;
    return token;
  }

  void Expect(char punct, const std::string& context) {
    if (!Peek().Is(punct)) Fail(Peek(), std::string("expected \"") + punct + "\" " + context);
    Take();
  }

  // A plain (undotted) name: a component, a class or an identifier value.
  std::string PlainName(const std::string& what) {
    const TToken& token = Take();
    if (token.Kind != TToken::TKind::Name) Fail(token, "expected " + what);
    if (token.Text.find('.') != std::string::npos)
      Fail(token, what + " " + token.Text + " may not contain \".\"");
    return token.Text;
  }

  vcl::TLayoutNode Component(int depth) {
    if (depth > kMaxDepth)
      Fail(Peek(), "components nested deeper than " + std::to_string(kMaxDepth) + " levels");
    vcl::TLayoutNode node;
    const std::string name = PlainName("a component name");
    Expect(':', "between the component name " + name + " and its class");
    node.Name = vcl::FromUtf8(name);
    node.ClassName = vcl::FromUtf8(PlainName("a class name after \"" + name + " :\""));
    Expect('{', "to open the component " + name);
    while (!Peek().Is('}')) {
      const TToken& head = Peek();
      if (head.Kind == TToken::TKind::End) Fail(head, "the file ends inside the component " + name);
      if (head.Kind != TToken::TKind::Name)
        Fail(head, "expected a property, a child component or \"}\" in " + name);
      if (Peek(1).Is(':')) {
        node.Children.push_back(Component(depth + 1));
      } else if (Peek(1).Is('=')) {
        if (!node.Children.empty())
          Fail(head, "the property " + head.Text + " comes after a child of " + name +
                         "; properties come first");
        node.Properties.push_back(Property());
      } else {
        Fail(Peek(1),
             "expected \"=\" (a property) or \":\" (a child component) after " + head.Text);
      }
    }
    Take();  // the closing brace
    return node;
  }

  vcl::TLayoutProperty Property() {
    const std::string name = Take().Text;
    Take();  // the "=", already seen
    return {vcl::FromUtf8(name), Value(name)};
  }

  vcl::TLayoutValue Value(const std::string& property) {
    const TToken& token = Peek();
    switch (token.Kind) {
      case TToken::TKind::Integer:
        Take();
        return vcl::TLayoutValue::Int(static_cast<int32_t>(token.Integer));
      case TToken::TKind::String:
        Take();
        return vcl::TLayoutValue::Str(token.Wide);
      case TToken::TKind::Name:
        if (token.Text == "True" || token.Text == "False") {
          Take();
          return vcl::TLayoutValue::Bool(token.Text == "True");
        }
        return vcl::TLayoutValue::Ident(vcl::FromUtf8(PlainName("an identifier")));
      case TToken::TKind::Punct:
        if (token.Is('[')) return Set();
        break;
      case TToken::TKind::End:
        break;
    }
    Fail(token, "expected a value for " + property +
                    ": a number, a string, True, False, an identifier or a set");
  }

  vcl::TLayoutValue Set() {
    Take();  // [
    std::vector<std::wstring> items;
    if (Peek().Is(']')) {
      Take();
      return vcl::TLayoutValue::SetOf(std::move(items));
    }
    for (;;) {
      items.push_back(vcl::FromUtf8(PlainName("an identifier in the set")));
      if (Peek().Is(']')) break;
      Expect(',', "or \"]\" after a set element");
    }
    Take();  // ]
    return vcl::TLayoutValue::SetOf(std::move(items));
  }

  std::vector<TToken> tokens_;
  size_t next_ = 0;
};

}  // namespace

ELayoutTextError::ELayoutTextError(int line, int column, const std::string& why)
    : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + why),
      line_(line),
      column_(column) {}

vcl::TLayoutNode ParseLayoutText(std::string_view utf8) {
  return TParser(TLexer(utf8).Tokens()).File();
}

}  // namespace layoutc
