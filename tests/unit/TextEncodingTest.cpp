// Byte-order-mark probing and chunk-by-chunk decoding: plain functions, tested as tables, every
// split point of small fixtures, and a seeded random comparison with decoding in one piece.
#include "TextEncoding.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Bytes.h"
#include "EnumName.h"

namespace vcl {
// Failures name the encoding.
void PrintTo(TTextEncoding encoding, std::ostream* out) {
  static const tests::TNamed<TTextEncoding> kNames[] = {{TTextEncoding::Ansi, "Ansi"},
                                                        {TTextEncoding::Utf8, "Utf8"},
                                                        {TTextEncoding::Utf16LE, "Utf16LE"},
                                                        {TTextEncoding::Utf16BE, "Utf16BE"}};
  *out << tests::EnumName(encoding, kNames);
}
}  // namespace vcl

namespace {

using tests::Bytes;
using vcl::TTextEncoding;

constexpr UINT kJapanese = 932;
constexpr UINT kWestern = 1252;

// Code units as "U+0041 U+FFFD", so that a failure shows exactly which units differ.
std::string Units(const std::wstring& text) {
  std::string shown;
  for (const wchar_t unit : text) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(unit));
    if (!shown.empty()) shown += ' ';
    shown += buffer;
  }
  return shown.empty() ? "(empty)" : shown;
}

// Decodes bytes in the pieces that the cut positions (ascending) make. Fails the test if the
// output of two pieces splits a surrogate pair: the streaming code relies on whole characters.
std::wstring DecodeInPieces(const Bytes& bytes, const std::vector<size_t>& cuts,
                            TTextEncoding encoding, UINT codePage, const std::string& row) {
  vcl::TIncrementalDecoder decoder(encoding, codePage);
  std::wstring text;
  std::vector<size_t> seams;
  size_t from = 0;
  auto piece = [&](size_t to) {
    decoder.Decode(std::span(bytes).subspan(from, to - from), text);
    seams.push_back(text.size());
    from = to;
  };
  for (const size_t cut : cuts) piece(cut);
  piece(bytes.size());
  decoder.Finish(text);
  for (const size_t seam : seams) {
    const bool splitsPair = seam > 0 && seam < text.size() &&
                            vcl::IsHighSurrogate(text[seam - 1]) && vcl::IsLowSurrogate(text[seam]);
    EXPECT_FALSE(splitsPair) << row << ": a piece ends inside a surrogate pair at " << seam << ": "
                             << Units(text);
  }
  return text;
}

// --- The byte-order mark ---------------------------------------------------------------------

struct ProbeCase {
  const char* Name;
  Bytes Head;
  TTextEncoding Encoding;
  size_t Length;
};

TEST(TextEncoding, ProbeReadsTheMarkInItsOrder) {
  const ProbeCase cases[] = {
      {"empty", {}, TTextEncoding::Ansi, 0},
      {"one byte FF", {0xFF}, TTextEncoding::Ansi, 0},
      {"FF FE", {0xFF, 0xFE}, TTextEncoding::Utf16LE, 2},
      {"FF FE 00 00 (taken as UTF-16LE)", {0xFF, 0xFE, 0, 0}, TTextEncoding::Utf16LE, 2},
      {"FE FF", {0xFE, 0xFF, 0, 'A'}, TTextEncoding::Utf16BE, 2},
      {"FE alone", {0xFE, 'A'}, TTextEncoding::Ansi, 0},
      {"EF BB BF", {0xEF, 0xBB, 0xBF}, TTextEncoding::Utf8, 3},
      {"EF BB BF text", {0xEF, 0xBB, 0xBF, 'a'}, TTextEncoding::Utf8, 3},
      {"EF BB cut", {0xEF, 0xBB}, TTextEncoding::Ansi, 0},
      {"EF BB BE", {0xEF, 0xBB, 0xBE}, TTextEncoding::Ansi, 0},
      {"RTF", {'{', '\\', 'r', 't', 'f'}, TTextEncoding::Ansi, 0},
      {"Shift-JIS text", {0x82, 0xA0}, TTextEncoding::Ansi, 0},
  };
  for (const auto& c : cases) {
    const vcl::TByteOrderMark mark = vcl::ProbeByteOrderMark(c.Head);
    EXPECT_EQ(mark.Encoding, c.Encoding) << c.Name;
    EXPECT_EQ(mark.Length, c.Length) << c.Name;
  }
}

// --- Decoding in one piece -------------------------------------------------------------------

struct DecodeCase {
  const char* Name;
  TTextEncoding Encoding;
  UINT CodePage;
  Bytes Bytes;
  std::wstring Text;
};

const std::vector<DecodeCase>& DecodeCases() {
  static const std::vector<DecodeCase> cases = {
      // UTF-8: the mark, well-formed sequences of each length
      {"utf8 ascii", TTextEncoding::Utf8, 0, {'a', 'b'}, L"ab"},
      {"utf8 mark dropped", TTextEncoding::Utf8, 0, {0xEF, 0xBB, 0xBF, 'a'}, L"a"},
      {"utf8 mark only", TTextEncoding::Utf8, 0, {0xEF, 0xBB, 0xBF}, L""},
      {"utf8 second mark kept",
       TTextEncoding::Utf8,
       0,
       {0xEF, 0xBB, 0xBF, 0xEF, 0xBB, 0xBF},
       L"\uFEFF"},
      {"utf8 mark later kept", TTextEncoding::Utf8, 0, {'a', 0xEF, 0xBB, 0xBF}, L"a\uFEFF"},
      {"utf8 two bytes", TTextEncoding::Utf8, 0, {0xC3, 0xA9}, L"\u00E9"},
      {"utf8 three bytes", TTextEncoding::Utf8, 0, {0xE3, 0x81, 0x82}, L"\u3042"},
      {"utf8 four bytes", TTextEncoding::Utf8, 0, {0xF0, 0x9D, 0x84, 0x9E}, L"\U0001D11E"},
      {"utf8 highest", TTextEncoding::Utf8, 0, {0xF4, 0x8F, 0xBF, 0xBF}, L"\U0010FFFF"},
      // UTF-8: ill-formed input, one U+FFFD per maximal subpart
      {"utf8 lone continuation", TTextEncoding::Utf8, 0, {0x80}, L"\uFFFD"},
      {"utf8 overlong C0", TTextEncoding::Utf8, 0, {0xC0, 0xAF}, L"\uFFFD\uFFFD"},
      {"utf8 overlong E0", TTextEncoding::Utf8, 0, {0xE0, 0x80, 0xAF}, L"\uFFFD\uFFFD\uFFFD"},
      {"utf8 surrogate", TTextEncoding::Utf8, 0, {0xED, 0xA0, 0x80}, L"\uFFFD\uFFFD\uFFFD"},
      {"utf8 above 10FFFF",
       TTextEncoding::Utf8,
       0,
       {0xF4, 0x90, 0x80, 0x80},
       L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"utf8 F5", TTextEncoding::Utf8, 0, {0xF5, 'a'}, L"\uFFFDa"},
      {"utf8 FF", TTextEncoding::Utf8, 0, {0xFF}, L"\uFFFD"},
      {"utf8 cut by ascii", TTextEncoding::Utf8, 0, {0xE3, 0x81, 'A'}, L"\uFFFDA"},
      {"utf8 cut by lead", TTextEncoding::Utf8, 0, {0xE3, 0xC3, 0xA9}, L"\uFFFD\u00E9"},
      {"utf8 cut by end", TTextEncoding::Utf8, 0, {'a', 0xF0, 0x9D, 0x84}, L"a\uFFFD"},
      {"utf8 standard's example",
       TTextEncoding::Utf8,
       0,
       {0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
       L"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
      {"utf8 cut mark", TTextEncoding::Utf8, 0, {0xEF, 0xBB, 'a'}, L"\uFFFDa"},
      // UTF-16
      {"utf16le mark dropped", TTextEncoding::Utf16LE, 0, {0xFF, 0xFE, 'A', 0}, L"A"},
      {"utf16le without mark", TTextEncoding::Utf16LE, 0, {'A', 0, 'B', 0}, L"AB"},
      {"utf16le mark only", TTextEncoding::Utf16LE, 0, {0xFF, 0xFE}, L""},
      {"utf16le second mark kept", TTextEncoding::Utf16LE, 0, {0xFF, 0xFE, 0xFF, 0xFE}, L"\uFEFF"},
      {"utf16le odd last byte", TTextEncoding::Utf16LE, 0, {0xFF, 0xFE, 'A', 0, 'B'}, L"A\uFFFD"},
      {"utf16le pair", TTextEncoding::Utf16LE, 0, {0x34, 0xD8, 0x1E, 0xDD}, L"\U0001D11E"},
      {"utf16le unpaired high at end",
       TTextEncoding::Utf16LE,
       0,
       {'a', 0, 0x34, 0xD8},
       std::wstring{L'a', wchar_t(0xD834)}},
      {"utf16le unpaired low",
       TTextEncoding::Utf16LE,
       0,
       {0x1E, 0xDD, 'a', 0},
       std::wstring{wchar_t(0xDD1E), L'a'}},
      {"utf16le high then high",
       TTextEncoding::Utf16LE,
       0,
       {0x34, 0xD8, 0x34, 0xD8, 0x1E, 0xDD},
       std::wstring{wchar_t(0xD834), wchar_t(0xD834), wchar_t(0xDD1E)}},
      {"utf16be mark dropped", TTextEncoding::Utf16BE, 0, {0xFE, 0xFF, 0x30, 0x42}, L"\u3042"},
      {"utf16be odd last byte", TTextEncoding::Utf16BE, 0, {0xFE, 0xFF, 0, 'A', 0}, L"A\uFFFD"},
      {"utf16be pair", TTextEncoding::Utf16BE, 0, {0xD8, 0x34, 0xDD, 0x1E}, L"\U0001D11E"},
      // ANSI: Japanese (Shift-JIS) and Western code pages
      {"932 ascii", TTextEncoding::Ansi, kJapanese, {'a', '\r', '\n'}, L"a\r\n"},
      {"932 hiragana", TTextEncoding::Ansi, kJapanese, {0x82, 0xA0, 0x82, 0xA2}, L"\u3042\u3044"},
      {"932 trail byte in ASCII range",
       TTextEncoding::Ansi,
       kJapanese,
       {0x83, 0x41, 'A'},
       L"\u30A2A"},
      {"932 trail byte like a lead",
       TTextEncoding::Ansi,
       kJapanese,
       {0x88, 0x9F, 0x82, 0xA0},
       L"\u4E9C\u3042"},
      {"932 half-width katakana", TTextEncoding::Ansi, kJapanese, {0xB1}, L"\uFF71"},
      {"932 lone lead at end", TTextEncoding::Ansi, kJapanese, {'a', 0x82}, L"a\uFFFD"},
      {"1252 accents", TTextEncoding::Ansi, kWestern, {0xE9, 0x80}, L"\u00E9\u20AC"},
      {"1252 mark bytes are text",
       TTextEncoding::Ansi,
       kWestern,
       {0xEF, 0xBB, 0xBF},
       L"\u00EF\u00BB\u00BF"},
      {"utf-8 as ANSI code page", TTextEncoding::Ansi, CP_UTF8, {0xE3, 0x81, 0x82}, L"\u3042"},
  };
  return cases;
}

TEST(TextEncoding, DecodesEachCase) {
  for (const auto& c : DecodeCases()) {
    const std::wstring text = vcl::DecodeText(c.Bytes, c.Encoding, c.CodePage);
    EXPECT_EQ(Units(text), Units(c.Text)) << c.Name;
  }
}

TEST(TextEncoding, AnsiDefaultsToTheSystemCodePage) {
  vcl::TIncrementalDecoder decoder(TTextEncoding::Ansi);
  EXPECT_EQ(decoder.CodePage(), GetACP());
}

TEST(TextEncoding, FinishStartsANewStream) {
  vcl::TIncrementalDecoder decoder(TTextEncoding::Utf8);
  std::wstring text;
  for (int stream = 0; stream < 2; ++stream) {
    decoder.Decode(Bytes{0xEF, 0xBB, 0xBF, 'a', 0xE3}, text);
    decoder.Finish(text);
  }
  EXPECT_EQ(Units(text), Units(L"a\uFFFDa\uFFFD"));
}

// --- Decoding in pieces ----------------------------------------------------------------------

// Every case above, and a longer fixture per encoding, cut once and twice at every position.
TEST(TextEncoding, EveryCutGivesTheWholeText) {
  std::vector<DecodeCase> fixtures = DecodeCases();
  fixtures.push_back({"utf8 fixture",
                      TTextEncoding::Utf8,
                      0,
                      {0xEF, 0xBB, 0xBF, 'a',  0xC3, 0xA9, 0xE3, 0x81, 0x82, 0xF0, 0x9D,
                       0x84, 0x9E, 0xE3, 0x81, 'b',  0xED, 0xA0, 0x80, '\r', '\n', 0xF4},
                      L""});
  fixtures.push_back(
      {"utf16le fixture",
       TTextEncoding::Utf16LE,
       0,
       {0xFF, 0xFE, 'a', 0, 0x42, 0x30, 0x34, 0xD8, 0x1E, 0xDD, 0x1E, 0xDD, '\r', 0, '\n', 0, 'z'},
       L""});
  fixtures.push_back({"utf16be fixture",
                      TTextEncoding::Utf16BE,
                      0,
                      {0xFE, 0xFF, 0, 'a', 0x30, 0x42, 0xD8, 0x34, 0xDD, 0x1E, 0xD8, 0x34, 0, 'z'},
                      L""});
  fixtures.push_back({"932 fixture",
                      TTextEncoding::Ansi,
                      kJapanese,
                      {'a', 0x82, 0xA0, 0x88, 0x9F, 0x83, 0x41, 0xB1, 0x81, 0x81, 0x81, 0x20, 0x9F,
                       0xFC, '\r', '\n', 0x82},
                      L""});
  for (const auto& c : fixtures) {
    const std::wstring whole = vcl::DecodeText(c.Bytes, c.Encoding, c.CodePage);
    const size_t n = c.Bytes.size();
    for (size_t i = 0; i <= n; ++i) {
      for (size_t j = i; j <= n; ++j) {
        const std::string row =
            std::string(c.Name) + " cut at " + std::to_string(i) + " and " + std::to_string(j);
        const std::wstring pieces = DecodeInPieces(c.Bytes, {i, j}, c.Encoding, c.CodePage, row);
        ASSERT_EQ(Units(pieces), Units(whole)) << row;
      }
    }
  }
}

// Random byte strings, half of them made of well-formed characters with stray bytes among them,
// the others plain random bytes, cut at random places: the same text as decoding them whole. The
// seed makes any failure repeatable.
TEST(TextEncoding, RandomCutsGiveTheWholeText) {
  struct Source {
    TTextEncoding Encoding;
    UINT CodePage;
    std::vector<Bytes> Pieces;  // the alphabet that strings are made of
  };
  const Source sources[] = {
      {TTextEncoding::Utf8,
       0,
       {{'a'},
        {0xC3, 0xA9},
        {0xE3, 0x81, 0x82},
        {0xF0, 0x9D, 0x84, 0x9E},
        {0xEF, 0xBB, 0xBF},
        {0x80},
        {0xE3},
        {0xF0, 0x9D},
        {0xC0},
        {0xED, 0xA0},
        {0xF4, 0x90},
        {0xFF}}},
      {TTextEncoding::Utf16LE,
       0,
       {{'a', 0}, {0x42, 0x30}, {0x34, 0xD8}, {0x1E, 0xDD}, {0xFF, 0xFE}, {0x0D}, {0x0A, 0}}},
      {TTextEncoding::Utf16BE,
       0,
       {{0, 'a'}, {0x30, 0x42}, {0xD8, 0x34}, {0xDD, 0x1E}, {0xFE, 0xFF}, {0x0D}, {0, 0x0A}}},
      {TTextEncoding::Ansi,
       kJapanese,
       {{'a'},
        {0x82, 0xA0},
        {0x83, 0x41},
        {0x88, 0x9F},
        {0xB1},
        {0x81},
        {0x9F},
        {0xFC},
        {0x20},
        {0xFD},
        {0x80}}},
  };
  std::mt19937 random(20240531);
  for (const auto& source : sources) {
    for (int round = 0; round < 3000; ++round) {
      Bytes bytes;
      const int count = std::uniform_int_distribution<int>(0, 24)(random);
      // Every other string is plain random bytes.
      for (int k = 0; k < count && round % 2 == 1; ++k)
        bytes.push_back(static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random)));
      for (int k = 0; k < count && round % 2 == 0; ++k) {
        const auto& piece =
            source
                .Pieces[std::uniform_int_distribution<size_t>(0, source.Pieces.size() - 1)(random)];
        bytes.insert(bytes.end(), piece.begin(), piece.end());
      }
      std::vector<size_t> cuts;
      for (size_t at = 0; at < bytes.size(); ++at)
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0) cuts.push_back(at);
      const std::string row =
          testing::PrintToString(source.Encoding) + " round " + std::to_string(round);
      const std::wstring whole = vcl::DecodeText(bytes, source.Encoding, source.CodePage);
      const std::wstring pieces =
          DecodeInPieces(bytes, cuts, source.Encoding, source.CodePage, row);
      ASSERT_EQ(Units(pieces), Units(whole)) << row;
    }
  }
}

}  // namespace
