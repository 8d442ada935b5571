// The stored layout: its text form, the binary stream and the reader's defences. The reader runs
// on bytes from the executable, so every damaged or hostile stream must end in EInvalidLayout with
// a message, never in a crash, a hang or a huge allocation: tables of damaged streams, every
// truncation of a small one, and a seeded stream of random mutations.
#include "LayoutStream.h"
#include "LayoutText.h"
#include "Unicode.h"

#include "Bytes.h"
#include "Consts.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tests::Bytes;
using tests::Concat;
using vcl::TLayoutNode;
using vcl::TLayoutProperty;
using vcl::TLayoutValue;

// --- Showing what went wrong ---------------------------------------------------------------

// Appends rather than "literal" + string: GCC 12 warns falsely (-Wrestrict) on the latter.
void AppendShown(std::string& shown, const TLayoutValue& value) {
  switch (value.Kind) {
    case TLayoutValue::TKind::Integer:
      shown += std::to_string(value.Integer);
      return;
    case TLayoutValue::TKind::Boolean:
      shown += value.Integer ? "True" : "False";
      return;
    case TLayoutValue::TKind::String:
      shown += '"';
      shown += vcl::ToUtf8(value.Text);
      shown += '"';
      return;
    case TLayoutValue::TKind::Identifier:
      shown += vcl::ToUtf8(value.Text);
      return;
    case TLayoutValue::TKind::Set:
      shown += '[';
      for (size_t i = 0; i < value.Items.size(); ++i) {
        if (i) shown += ", ";
        shown += vcl::ToUtf8(value.Items[i]);
      }
      shown += ']';
      return;
  }
}

void AppendShown(std::string& shown, const TLayoutNode& node) {
  shown += vcl::ToUtf8(node.Name);
  shown += " : ";
  shown += vcl::ToUtf8(node.ClassName);
  shown += " {";
  for (const auto& p : node.Properties) {
    shown += ' ';
    shown += vcl::ToUtf8(p.Name);
    shown += " = ";
    AppendShown(shown, p.Value);
  }
  for (const auto& child : node.Children) {
    shown += ' ';
    AppendShown(shown, child);
  }
  shown += " }";
}

template <class T>
std::string Show(const T& shown) {
  std::string text;
  AppendShown(text, shown);
  return text;
}

}  // namespace

namespace vcl {
// Failures show a value or a tree as the layout text writes it.
void PrintTo(const TLayoutValue& value, std::ostream* out) {
  *out << Show(value);
}
void PrintTo(const TLayoutNode& node, std::ostream* out) {
  *out << Show(node);
}
}  // namespace vcl

namespace {

std::string Hex(const Bytes& bytes, size_t limit = 48) {
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
    if (i) shown += ' ';
    shown += buffer;
  }
  return bytes.size() > limit ? shown + " ..." : shown;
}

// --- Fixtures ------------------------------------------------------------------------------

Bytes Compile(std::string_view text) {
  return vcl::WriteLayout(layoutc::ParseLayoutText(text));
}

// A name as stored: its length, then its characters.
Bytes N(std::string_view name) {
  Bytes bytes{static_cast<uint8_t>(name.size())};
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

const Bytes kSignature = {'T', 'P', 'F', '0'};

// Components nested depth levels deep, each "Cn : TC { }" holding the next.
std::string NestedText(int depth) {
  std::string text;
  for (int level = 1; level <= depth; ++level) text += "C" + std::to_string(level) + " : TC {\n";
  for (int level = 1; level <= depth; ++level) text += "}\n";
  return text;
}

// The same as stored bytes, built by hand: the writer refuses to nest too deep.
Bytes NestedStream(int depth) {
  Bytes bytes = kSignature;
  for (int level = 1; level <= depth; ++level) {
    for (const Bytes& part : {N("TC"), N(std::string("C") += std::to_string(level)), Bytes{0x00}})
      bytes.insert(bytes.end(), part.begin(), part.end());
  }
  bytes.insert(bytes.end(), depth, 0x00);
  return bytes;
}

TLayoutNode NestedTree(int depth) {
  TLayoutNode node{L"TC", L"C" + std::to_wstring(depth), {}, {}};
  for (int level = depth - 1; level >= 1; --level) {
    node = TLayoutNode{L"TC", L"C" + std::to_wstring(level), {}, {std::move(node)}};
  }
  return node;
}

// How a read ended: decoded, refused with EInvalidLayout, or anything else (a fault of the reader).
struct TReadOutcome {
  bool Decoded = false;
  TLayoutNode Tree;
  std::string Message;  // EInvalidLayout's message
  std::string Other;    // what escaped instead of EInvalidLayout
};

TReadOutcome Read(const Bytes& bytes) {
  TReadOutcome outcome;
  try {
    outcome.Tree = vcl::ReadLayout(bytes);
    outcome.Decoded = true;
  } catch (const vcl::EInvalidLayout& error) {
    outcome.Message = vcl::ToUtf8(error.Message());
  } catch (const vcl::Exception& error) {
    outcome.Other = vcl::ToUtf8(error.ClassName()) + ": " + vcl::ToUtf8(error.Message());
  } catch (const std::exception& error) {
    outcome.Other = error.what();
  }
  return outcome;
}

// Every refusal reads "<the platform's text>: <detail>".
const std::string kInvalidPrefix =
    vcl::ToUtf8(vcl::consts::SInvalidLayout.substr(0, vcl::consts::SInvalidLayout.find(L"%s")));

// A small stream with every kind of value and a child, for truncation and mutation.
constexpr std::string_view kSmallText = R"(
  Form1 : TForm1 {
    Left = 368
    Font.Height = -11
    Scaled = False
    Visible = True
    Caption = "日本語 \u{1F600}"
    Color = clBtnFace
    BorderIcons = [biSystemMenu, biMinimize]
    Font.Style = []
    Panel1 : TPanel {
      Align = alTop
      Button1 : TButton { Caption = "Button1" }
    }
  }
)";

// --- The text form --------------------------------------------------------------------------

struct ValueCase {
  const char* Name;
  std::string Text;  // written after "X = "
  TLayoutValue Expected;
};

TEST(LayoutText, ReadsEachKindOfValue) {
  const ValueCase cases[] = {
      {"integer", "368", TLayoutValue::Int(368)},
      {"negative integer", "-11", TLayoutValue::Int(-11)},
      {"zero", "0", TLayoutValue::Int(0)},
      {"largest integer", "2147483647", TLayoutValue::Int(2147483647)},
      {"smallest integer", "-2147483648", TLayoutValue::Int(INT32_MIN)},
      {"true", "True", TLayoutValue::Bool(true)},
      {"false", "False", TLayoutValue::Bool(false)},
      {"identifier", "clBtnFace", TLayoutValue::Ident(L"clBtnFace")},
      {"identifier with underscore", "DEFAULT_CHARSET", TLayoutValue::Ident(L"DEFAULT_CHARSET")},
      {"empty set", "[]", TLayoutValue::SetOf({})},
      {"set of one", "[biSystemMenu]", TLayoutValue::SetOf({L"biSystemMenu"})},
      {"set of two, spaced", "[ fsBold ,fsItalic ]", TLayoutValue::SetOf({L"fsBold", L"fsItalic"})},
      {"string", "\"Form1\"", TLayoutValue::Str(L"Form1")},
      {"empty string", "\"\"", TLayoutValue::Str(L"")},
      {"Japanese string", "\"日本語のテキスト「かな」\"",
       TLayoutValue::Str(L"日本語のテキスト「かな」")},
      {"character beyond the BMP", "\"😀\"", TLayoutValue::Str(L"\U0001F600")},
      {"escaped quote and backslash", R"("a\"b\\c")", TLayoutValue::Str(L"a\"b\\c")},
      {"escaped controls", R"("\r\n\t")", TLayoutValue::Str(L"\r\n\t")},
      {"escaped code points", R"("\u{3042}\u{1F600}\u{41}")",
       TLayoutValue::Str(L"\u3042\U0001F600A")},
      {"comment after a string", "\"a // b\" // c", TLayoutValue::Str(L"a // b")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TLayoutNode node;
    try {
      node = layoutc::ParseLayoutText("A : TA { X = " + c.Text + "\n}");
    } catch (const layoutc::ELayoutTextError& error) {
      ADD_FAILURE() << c.Name << ": " << error.what();
      continue;
    }
    ASSERT_EQ(node.Properties.size(), 1u) << c.Name;
    EXPECT_EQ(node.Properties[0].Value, c.Expected) << c.Name;
  }
}

TEST(LayoutText, ReadsComponentsInOrder) {
  const TLayoutNode node = layoutc::ParseLayoutText(
      "\xEF\xBB\xBF// a byte-order mark and a comment first\n"
      "Form1 : TForm1 { Font.Height = -11 Left = 1\n"
      "  A : TA { } B : TB { C : TC { Top = 2 } } }");
  const TLayoutNode expected{
      L"TForm1",
      L"Form1",
      {{L"Font.Height", TLayoutValue::Int(-11)}, {L"Left", TLayoutValue::Int(1)}},
      {{L"TA", L"A", {}, {}},
       {L"TB", L"B", {}, {{L"TC", L"C", {{L"Top", TLayoutValue::Int(2)}}, {}}}}}};
  EXPECT_EQ(node, expected);
}

struct TextErrorCase {
  const char* Name;
  std::string Text;
  int Line;
  int Column;
  const char* Says;  // part of the message
};

TEST(LayoutText, ReportsFaultsWithTheirLine) {
  const TextErrorCase cases[] = {
      {"empty file", "", 1, 1, "expected a component name"},
      {"only a comment", "// nothing\n", 2, 1, "expected a component name"},
      {"missing colon", "A TA { }", 1, 3, "expected \":\""},
      {"missing class", "A : { }", 1, 5, "expected a class name"},
      {"missing brace", "A : TA\n X = 1", 2, 2, "expected \"{\""},
      {"file ends inside", "A : TA {\n  X = 1\n", 3, 1, "ends inside the component A"},
      {"neither property nor child", "A : TA {\n  X 1\n}", 2, 5, "expected \"=\""},
      {"value missing", "A : TA {\n  X =\n}", 3, 1, "expected a value for X"},
      {"integer too large", "A : TA {\n  X = 2147483648\n}", 2, 7, "32-bit range"},
      {"integer too small", "A : TA {\n  X = -2147483649\n}", 2, 7, "32-bit range"},
      {"huge integer", "A : TA { X = 99999999999999999999999999 }", 1, 14, "32-bit range"},
      {"number runs into a name", "A : TA { X = 12px }", 1, 16, "runs into a name"},
      {"lone minus", "A : TA { X = - 1 }", 1, 15, "digit must follow"},
      {"string across lines", "A : TA {\n  X = \"ab\n\" }", 2, 10, "must end on the line"},
      {"string to end of file", "A : TA { X = \"ab", 1, 17, "ends inside a string"},
      {"unknown escape", "A : TA { X = \"a\\q\" }", 1, 17, "unknown escape"},
      {"escape without braces", "A : TA { X = \"\\u3042\" }", 1, 17, "in braces"},
      {"surrogate escape", "A : TA { X = \"\\u{D800}\" }", 1, 23, "no Unicode character"},
      {"escape beyond Unicode", "A : TA { X = \"\\u{110000}\" }", 1, 25, "no Unicode character"},
      {"invalid UTF-8", "A : TA { X = \"\xC3\x28\" }", 1, 15, "not valid UTF-8"},
      {"overlong UTF-8", "A : TA { X = \"\xC0\xAF\" }", 1, 15, "not valid UTF-8"},
      {"overlong three bytes", "A : TA { X = \"\xE0\x81\xBF\" }", 1, 15, "not valid UTF-8"},
      {"UTF-8 of a surrogate", "A : TA { X = \"\xED\xA0\x80\" }", 1, 15, "not valid UTF-8"},
      {"UTF-8 beyond U+10FFFF", "A : TA { X = \"\xF4\x90\x80\x80\" }", 1, 15, "not valid UTF-8"},
      {"UTF-8 cut short", "A : TA { X = \"\xE3\x81\" }", 1, 15, "not valid UTF-8"},
      {"raw tab in a string", "A : TA { X = \"a\tb\" }", 1, 16, "control character"},
      {"non-ASCII name", "A : TA {\n  Größe = 1\n}", 2, 5, "outside ASCII"},
      {"dotted component name", "A.B : TA { }", 1, 1, "may not contain \".\""},
      {"dotted identifier", "A : TA { X = a.b }", 1, 14, "may not contain \".\""},
      {"dot without name", "A : TA { Font. = 1 }", 1, 15, "must follow the \".\""},
      {"set without comma", "A : TA { X = [a b] }", 1, 17, "expected \",\""},
      {"set with trailing comma", "A : TA { X = [a,] }", 1, 17, "an identifier in the set"},
      {"set of numbers", "A : TA { X = [1] }", 1, 15, "an identifier in the set"},
      {"property after a child", "A : TA {\n  B : TB { }\n  X = 1\n}", 3, 3,
       "properties come first"},
      {"second root", "A : TA { }\nB : TB { }", 2, 1, "one root component"},
      {"single slash", "A : TA { / }", 1, 10, "\"//\""},
      {"stray character", "A : TA { X = 1; }", 1, 15, "unexpected character ';'"},
      {"name too long", "A : TA { " + std::string(256, 'n') + " = 1 }", 1, 10, "longer than 255"},
      {"nesting too deep", NestedText(33), 33, 1, "deeper than 32"},
  };
  for (const auto& c : cases) {
    try {
      const TLayoutNode node = layoutc::ParseLayoutText(c.Text);
      ADD_FAILURE() << c.Name << ": parsed as " << Show(node) << ", expected an error";
    } catch (const layoutc::ELayoutTextError& error) {
      EXPECT_EQ(error.Line(), c.Line) << c.Name << ": " << error.what();
      EXPECT_EQ(error.Column(), c.Column) << c.Name << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos)
          << c.Name << ": got \"" << error.what() << "\", expected it to say \"" << c.Says << "\"";
    }
  }
}

// --- The binary stream ----------------------------------------------------------------------

TEST(LayoutStream, EncodesAsDocumented) {
  const Bytes got = Compile(R"(A : TB { X = 1 N = -2 F = False T = True S = "あ😀" I = c E = [c, d]
                                        D : TE { } })");
  const Bytes expected = Concat({
      kSignature, N("TB"),
      N("A"),                                      // class, then name
      N("X"),     {0x01, 0x01, 0x00, 0x00, 0x00},  // integer 1
      N("N"),     {0x01, 0xFE, 0xFF, 0xFF, 0xFF},  // integer -2
      N("F"),     {0x02},
      N("T"),     {0x03},                                                     // False, True
      N("S"),     {0x04, 0x03, 0, 0, 0, 0x42, 0x30, 0x3D, 0xD8, 0x00, 0xDE},  // 3 UTF-16 units
      N("I"),     {0x05},
      N("c"),  // identifier
      N("E"),     {0x06},
      N("c"),     N("d"),
      {0x00},  // set, ended
      {0x00},  // end of properties
      N("TE"),    N("D"),
      {0x00},     {0x00},  // the child, no properties or children
      {0x00},              // end of children
  });
  EXPECT_EQ(Hex(got, 999), Hex(expected, 999));
}

TEST(LayoutStream, RoundTripsWhatTheTextSays) {
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"smallest layout", "A : TA { }"},
      {"every kind of value", std::string(kSmallText)},
      {"extreme integers", "A : TA { Max = 2147483647 Min = -2147483648 Zero = 0 }"},
      {"long string", "A : TA { S = \"" + std::string(70000, 'x') + "\" }"},
      {"longest names", "A : T" + std::string(254, 'c') + " { " + std::string(255, 'p') + " = 1 }"},
      {"siblings", "A : TA { B : TB { } C : TC { } D : TD { E : TE { } } }"},
      {"nesting at the limit", NestedText(vcl::kMaxLayoutDepth)},
  };
  for (const auto& c : cases) {
    const TLayoutNode parsed = layoutc::ParseLayoutText(c.Text);
    const Bytes bytes = vcl::WriteLayout(parsed);
    const TReadOutcome back = Read(bytes);
    ASSERT_TRUE(back.Decoded) << c.Name << ": " << back.Message << back.Other;
    EXPECT_TRUE(back.Tree == parsed) << c.Name << ": got " << Show(back.Tree).substr(0, 400)
                                     << "\nexpected " << Show(parsed).substr(0, 400);
    EXPECT_EQ(vcl::WriteLayout(back.Tree), bytes) << c.Name << ": the encoding is not canonical";
  }
}

TEST(LayoutStream, WriterRefusesTreesWithoutAnEncoding) {
  const std::wstring loneSurrogate(1, static_cast<wchar_t>(0xD800));
  const struct {
    const char* Name;
    TLayoutNode Tree;
  } cases[] = {
      {"empty class name", {L"", L"A", {}, {}}},
      {"empty component name", {L"TA", L"", {}, {}}},
      {"non-ASCII name", {L"TA", L"Ä", {}, {}}},
      {"dotted component name", {L"TA", L"A.B", {}, {}}},
      {"name beginning with a digit", {L"TA", L"1A", {}, {}}},
      {"name of 256 characters", {L"TA", std::wstring(256, L'n'), {}, {}}},
      {"property name ending in a dot", {L"TA", L"A", {{L"Font.", TLayoutValue::Int(1)}}, {}}},
      {"identifier with a space", {L"TA", L"A", {{L"X", TLayoutValue::Ident(L"a b")}}, {}}},
      {"empty set element", {L"TA", L"A", {{L"X", TLayoutValue::SetOf({L""})}}, {}}},
      {"unpaired surrogate", {L"TA", L"A", {{L"X", TLayoutValue::Str(loneSurrogate)}}, {}}},
      {"bad name in a child", {L"TA", L"A", {}, {{L"T B", L"B", {}, {}}}}},
      {"nesting too deep", NestedTree(vcl::kMaxLayoutDepth + 1)},
  };
  for (const auto& c : cases) {
    try {
      const Bytes bytes = vcl::WriteLayout(c.Tree);
      ADD_FAILURE() << c.Name << ": written as " << Hex(bytes) << ", expected a refusal";
    } catch (const vcl::Exception& error) {
      EXPECT_EQ(vcl::ToUtf8(error.ClassName()), "EStreamError")
          << c.Name << ": " << vcl::ToUtf8(error.Message());
    }
  }
}

// --- Damaged and hostile streams ------------------------------------------------------------

TEST(LayoutStream, RefusesDamagedStreams) {
  const Bytes head = Concat({kSignature, N("TA"), N("A")});  // a component up to its properties
  const Bytes ends = {0x00, 0x00};                           // no more properties, no children
  const struct {
    const char* Name;
    Bytes Bytes;
    const char* Says;  // part of the detail
  } cases[] = {
      {"empty stream", {}, "byte 0: the stream does not begin with the signature"},
      {"short signature", {'T', 'P', 'F'}, "byte 0: the stream does not begin with the signature"},
      {"wrong signature", Concat({{'T', 'P', 'F', '1'}, N("TA"), N("A"), ends}), "signature"},
      {"signature only", kSignature, "byte 4: the stream ends inside a class name"},
      {"empty class name", Concat({kSignature, {0x00}}), "byte 4: a class name is empty"},
      {"class name past the end", Concat({kSignature, {0x10, 'T', 'A'}}),
       "byte 5: the stream ends inside a class name (needs 16 bytes, 2 left)"},
      {"class name not ASCII", Concat({kSignature, {0x02, 'T', 0xC4}, N("A"), ends}),
       "byte 4: a class name is not an ASCII identifier"},
      {"component name with a dot", Concat({kSignature, N("TA"), N("A.B"), ends}),
       "byte 7: a component name is not an ASCII identifier"},
      {"name beginning with a digit", Concat({kSignature, N("TA"), N("1A"), ends}),
       "a component name is not an ASCII identifier"},
      {"name with a NUL", Concat({kSignature, N("TA"), {0x02, 'A', 0x00}, ends}),
       "a component name is not an ASCII identifier"},
      {"property path ending in a dot", Concat({head, N("Font."), {0x02}, ends}),
       "byte 9: a property name is not an ASCII identifier path"},
      {"unknown value tag", Concat({head, N("X"), {0x07}, ends}),
       "byte 11: unknown value tag 0x07 for X"},
      {"value tag zero", Concat({head, N("X"), {0x00}, ends}), "unknown value tag 0x00 for X"},
      {"value missing", Concat({head, N("X")}), "byte 11: the stream ends inside the value of X"},
      {"integer cut short", Concat({head, N("X"), {0x01, 0x01, 0x00}}),
       "byte 12: the stream ends inside an integer (needs 4 bytes, 2 left)"},
      {"string length past the end", Concat({head, N("S"), {0x04, 0x03, 0, 0, 0, 'a', 0}, ends}),
       "byte 12: a string of 3 characters runs past the end (4 bytes left)"},
      {"string length hostile", Concat({head, N("S"), {0x04, 0xFF, 0xFF, 0xFF, 0xFF}, ends}),
       "a string of 4294967295 characters runs past the end"},
      {"lone high surrogate at the end",
       Concat({head, N("S"), {0x04, 1, 0, 0, 0, 0x00, 0xD8}, ends}),
       "byte 16: unpaired surrogate U+D800"},
      {"high surrogate before a letter",
       Concat({head, N("S"), {0x04, 2, 0, 0, 0, 0x00, 0xD8, 'a', 0}, ends}),
       "byte 16: unpaired surrogate U+D800"},
      {"lone low surrogate", Concat({head, N("S"), {0x04, 1, 0, 0, 0, 0x00, 0xDC}, ends}),
       "byte 16: unpaired surrogate U+DC00"},
      {"empty identifier", Concat({head, N("I"), {0x05, 0x00}, ends}), "an identifier is empty"},
      {"identifier with a dot", Concat({head, N("I"), {0x05}, N("a.b"), ends}),
       "an identifier is not an ASCII identifier"},
      {"set never ended", Concat({head, N("E"), {0x06}, N("a")}), "the stream ends inside a set"},
      {"set element not ASCII", Concat({head, N("E"), {0x06, 0x01, 0xE9, 0x00}, ends}),
       "a set element is not an ASCII identifier"},
      {"properties never ended", Concat({head, N("X"), {0x02}}),
       "byte 12: the stream ends inside the properties of A"},
      {"children never ended", Concat({head, {0x00}}),
       "byte 10: the stream ends inside the children of A"},
      {"child cut short", Concat({head, {0x00}, N("TB")}),
       "the stream ends inside a component name"},
      {"nesting too deep", NestedStream(vcl::kMaxLayoutDepth + 1), "nested deeper than 32 levels"},
      {"nesting hostile", NestedStream(100000), "nested deeper than 32 levels"},
      {"one byte after the root", Concat({head, ends, {0x00}}),
       "byte 11: extra data after the root component (1 byte)"},
      {"a second root", Concat({head, ends, N("TB"), N("B"), ends}),
       "byte 11: extra data after the root component (7 bytes)"},
  };
  for (const auto& c : cases) {
    const TReadOutcome outcome = Read(c.Bytes);
    ASSERT_FALSE(outcome.Decoded) << c.Name << ": decoded as " << Show(outcome.Tree);
    EXPECT_EQ(outcome.Other, "") << c.Name << ": expected EInvalidLayout";
    EXPECT_EQ(outcome.Message.rfind(kInvalidPrefix, 0), 0u)
        << c.Name << ": got \"" << outcome.Message << "\"";
    EXPECT_NE(outcome.Message.find(c.Says), std::string::npos)
        << c.Name << ": got \"" << outcome.Message << "\", expected it to say \"" << c.Says << "\"";
  }
}

// Every proper prefix of a valid stream is damaged: each must be refused, none read past its end.
TEST(LayoutStream, RefusesEveryTruncation) {
  const Bytes whole = Compile(kSmallText);
  ASSERT_TRUE(Read(whole).Decoded);
  for (size_t length = 0; length < whole.size(); ++length) {
    const TReadOutcome outcome = Read(Bytes(whole.begin(), whole.begin() + length));
    EXPECT_FALSE(outcome.Decoded) << "cut at " << length << ": decoded as " << Show(outcome.Tree);
    EXPECT_EQ(outcome.Other, "") << "cut at " << length << ": expected EInvalidLayout";
    EXPECT_EQ(outcome.Message.rfind(kInvalidPrefix, 0), 0u)
        << "cut at " << length << ": got \"" << outcome.Message << "\"";
  }
}

// Damage of every sort, repeatable from its seed. Each stream either decodes, and then is exactly
// the encoding of what was decoded, or is refused with EInvalidLayout; nothing else may happen.
TEST(LayoutStream, SurvivesRandomDamage) {
  const Bytes valid = Compile(kSmallText);
  std::mt19937 random(20240611);
  auto below = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  auto byte = [&] { return static_cast<uint8_t>(below(256)); };

  // Each mutation returns what it did, for the failure message.
  const std::vector<std::function<std::string(Bytes&)>> mutations = {
      [&](Bytes& b) {
        std::string what = "flipped bits";
        for (size_t n = 1 + below(3); n > 0; --n) {
          const size_t at = below(b.size()), bit = below(8);
          b[at] ^= static_cast<uint8_t>(1u << bit);
          (((what += ' ') += std::to_string(at)) += '.') += std::to_string(bit);
        }
        return what;
      },
      [&](Bytes& b) {
        const size_t at = below(b.size());
        b[at] = byte();
        return "byte " + std::to_string(at) + " set to " + std::to_string(b[at]);
      },
      [&](Bytes& b) {
        const size_t length = below(b.size());
        b.resize(length);
        return "cut at " + std::to_string(length);
      },
      [&](Bytes& b) {
        const size_t at = below(b.size() + 1), count = 1 + below(8);
        for (size_t i = 0; i < count; ++i) b.insert(b.begin() + at, byte());
        return std::to_string(count) + " random bytes inserted at " + std::to_string(at);
      },
      [&](Bytes& b) {
        const size_t at = below(b.size()), count = 1 + below(std::min<size_t>(16, b.size() - at));
        b.erase(b.begin() + at, b.begin() + at + count);
        return std::to_string(count) + " bytes removed at " + std::to_string(at);
      },
      [&](Bytes& b) {
        // Lengths and counts are where a reader trusts the stream most.
        const size_t at = below(b.size() - 3);
        const uint8_t fill = below(2) ? 0xFF : 0x7F;
        for (size_t i = 0; i < 4; ++i) b[at + i] = i == 3 ? fill : 0xFF;
        return "huge number written at " + std::to_string(at);
      },
      [&](Bytes& b) {
        const size_t from = 4 + below(b.size() - 4), count = 1 + below(b.size() - from);
        const size_t at = 4 + below(b.size() - 3);
        const Bytes piece(b.begin() + from, b.begin() + from + count);
        b.insert(b.begin() + at, piece.begin(), piece.end());
        return std::to_string(count) + " bytes from " + std::to_string(from) + " copied to " +
               std::to_string(at);
      },
      [&](Bytes& b) {
        b.resize(4 + below(64));
        for (size_t i = 4; i < b.size(); ++i) b[i] = byte();
        return "random bytes after the signature";
      },
  };

  int decoded = 0;
  int refused = 0;
  for (int round = 0; round < 4000; ++round) {
    Bytes bytes = valid;
    std::string what;
    for (size_t n = 1 + below(2); n > 0 && bytes.size() > 8; --n) {
      if (!what.empty()) what += ", ";
      what += mutations[below(mutations.size())](bytes);
    }
    const TReadOutcome outcome = Read(bytes);
    const std::string row = "round " + std::to_string(round) + " (" + what + "): " + Hex(bytes);
    if (outcome.Decoded) {
      ++decoded;
      EXPECT_EQ(vcl::WriteLayout(outcome.Tree), bytes) << row << ": decoded, but not canonical";
    } else {
      ++refused;
      EXPECT_EQ(outcome.Other, "") << row << ": expected EInvalidLayout";
      EXPECT_EQ(outcome.Message.rfind(kInvalidPrefix, 0), 0u)
          << row << ": got \"" << outcome.Message << "\"";
    }
  }
  // Both outcomes must occur, or the mutations test less than they seem to.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
