// The Unicode helper against values written out by hand: surrogates at the edges of their
// ranges, pairs of known characters, UTF-8 of every length and each kind of ill-formed sequence,
// and the system's code pages.
#include "Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Wide text as "U+XXXX" units, so that a failure shows every unit.
std::string Units(const std::wstring& text) {
  std::string shown;
  for (const wchar_t unit : text) {
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(unit));
    shown += buffer;
  }
  return shown;
}

// Bytes as hexadecimal pairs.
std::string Hex(const std::string& bytes) {
  std::string shown;
  for (const char byte : bytes) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, " %02X", static_cast<unsigned char>(byte));
    shown += buffer;
  }
  return shown;
}

TEST(Unicode, SurrogatesAreD800ToDFFFHighBeforeLow) {
  const struct {
    char32_t Unit;
    bool High, Low, Scalar;
  } cases[] = {
      {0xD7FF, false, false, true},    {0xD800, true, false, false}, {0xDBFF, true, false, false},
      {0xDC00, false, true, false},    {0xDFFF, false, true, false}, {0xE000, false, false, true},
      {0x0000, false, false, true},    {0xFFFF, false, false, true}, {0x10FFFF, false, false, true},
      {0x110000, false, false, false},
  };
  for (const auto& c : cases) {
    const auto unit = static_cast<unsigned>(c.Unit);
    EXPECT_EQ(vcl::IsHighSurrogate(c.Unit), c.High) << std::hex << unit;
    EXPECT_EQ(vcl::IsLowSurrogate(c.Unit), c.Low) << std::hex << unit;
    EXPECT_EQ(vcl::IsSurrogate(c.Unit), c.High || c.Low) << std::hex << unit;
    EXPECT_EQ(vcl::IsScalarValue(c.Unit), c.Scalar) << std::hex << unit;
  }
}

TEST(Unicode, PairsOfKnownCharacters) {
  const struct {
    const char* Name;
    char32_t CodePoint;
    char16_t High, Low;
  } cases[] = {
      {"the first beyond the BMP", 0x10000, 0xD800, 0xDC00},
      {"grinning face", 0x1F600, 0xD83D, 0xDE00},
      {"a CJK extension B ideograph", 0x20BB7, 0xD842, 0xDFB7},
      {"the last code point", 0x10FFFF, 0xDBFF, 0xDFFF},
  };
  for (const auto& c : cases) {
    const vcl::TSurrogatePair pair = vcl::SurrogatePairOf(c.CodePoint);
    EXPECT_EQ(pair.High, c.High) << c.Name;
    EXPECT_EQ(pair.Low, c.Low) << c.Name;
    EXPECT_EQ(vcl::CodePointOfPair(c.High, c.Low), c.CodePoint) << c.Name;
    std::wstring text = L"a";
    vcl::AppendCodePoint(text, c.CodePoint);
    const std::wstring expected =
        sizeof(wchar_t) == 2
            ? std::wstring{L'a', static_cast<wchar_t>(c.High), static_cast<wchar_t>(c.Low)}
            : std::wstring{L'a', static_cast<wchar_t>(c.CodePoint)};
    EXPECT_EQ(text, expected) << c.Name << ": got" << Units(text);
  }
  std::wstring bmp;
  vcl::AppendCodePoint(bmp, 0x3042);
  EXPECT_EQ(bmp, L"\u3042");
}

TEST(Unicode, ToUtf8) {
  const struct {
    const char* Name;
    std::wstring Text;
    std::string Bytes;
  } cases[] = {
      {"empty", L"", ""},
      {"ASCII", L"Form1", "Form1"},
      {"two bytes", L"\u00E9", "\xC3\xA9"},
      {"three bytes", L"\u3042", "\xE3\x81\x82"},
      {"the last of three bytes", L"\uFFFD", "\xEF\xBF\xBD"},
      {"a pair, four bytes", L"\U0001F600", "\xF0\x9F\x98\x80"},
      {"an unpaired high surrogate, as it stands", std::wstring(1, wchar_t(0xD800)) + L"x",
       "\xED\xA0\x80x"},
      {"an unpaired low surrogate, as it stands", std::wstring(1, wchar_t(0xDC01)), "\xED\xB0\x81"},
      {"a high surrogate at the end", L"x" + std::wstring(1, wchar_t(0xDBFF)), "x\xED\xAF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(vcl::ToUtf8(c.Text)), Hex(c.Bytes)) << c.Name;
}

TEST(Unicode, FromUtf8GivesOneReplacementPerMaximalSubpart) {
  const std::wstring r(1, L'\uFFFD');
  const struct {
    const char* Name;
    std::string Bytes;
    std::wstring Text;
  } cases[] = {
      {"empty", "", L""},
      {"ASCII", "Button1", L"Button1"},
      {"each length", "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", L"a\u00E9\u3042\U0001F600"},
      {"the smallest of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
       std::wstring(1, L'\0') + L"\u0080\u0800\U00010000"},
      {"the largest", "\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
      {"a continuation byte alone", "a\x80z", L"a" + r + L"z"},
      {"C0 and C1 (overlong two bytes)", "\xC0\xAF\xC1\xBF", r + r + r + r},
      {"E0 80: overlong three bytes", "\xE0\x80\x80", r + r + r},
      {"ED A0: a surrogate", "\xED\xA0\x80", r + r + r},
      {"F0 80: overlong four bytes", "\xF0\x80\x80\x80", r + r + r + r},
      {"F4 90: beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"F5 and FF", "\xF5\xFF", r + r},
      {"three bytes cut after two", "\xE3\x81z", r + L"z"},
      {"four bytes cut at the end", "a\xF0\x9F\x98", L"a" + r},
      {"a lead byte at the end", "a\xC3", L"a" + r},
  };
  for (const auto& c : cases) {
    const std::wstring text = vcl::FromUtf8(c.Bytes);
    EXPECT_EQ(text, c.Text) << c.Name << ": got" << Units(text) << ", expected" << Units(c.Text);
  }
}

TEST(Unicode, CodePagesAreTheSystems) {
  const struct {
    const char* Name;
    UINT CodePage;
    std::string Bytes;
    std::wstring Text;
  } cases[] = {
      {"Latin-1 in 1252", 1252, "caf\xE9", L"caf\u00E9"},
      {"the euro sign in 1252", 1252, "\x80", L"\u20AC"},
      {"Shift JIS", 932, "\x82\xA0\x93\xFA\x96\x7B", L"\u3042\u65E5\u672C"},
      {"UTF-8", CP_UTF8, "\xE3\x81\x82\xF0\x9F\x98\x80", L"\u3042\U0001F600"},
      {"nothing", 1252, "", L""},
  };
  for (const auto& c : cases) {
    const std::wstring text = vcl::FromCodePage(c.Bytes, c.CodePage);
    EXPECT_EQ(text, c.Text) << c.Name << ": got" << Units(text);
    EXPECT_EQ(Hex(vcl::ToCodePage(c.Text, c.CodePage)), Hex(c.Bytes)) << c.Name;
  }
  EXPECT_EQ(vcl::ToCodePage(L"\u3042", 1252), "?") << "what 1252 cannot hold";
}

}  // namespace
