#include "Documents.h"

#include <windows.h>

#include "Unicode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace bench {

namespace {

constexpr wchar_t kDocumentName[] = L"RichText.RTF";

// A fixed pseudo-random sequence, so that a document is the same from run to run.
class TRandom {
 public:
  [[nodiscard]] uint32_t Next(uint32_t bound) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) % bound;
  }

 private:
  uint32_t state_ = 12345;
};

constexpr std::array<std::wstring_view, 24> kPlainWords = {
    L"the",    L"quick",  L"brown",     L"fox",    L"jumps",   L"over",  L"lazy",   L"dog",
    L"window", L"editor", L"paragraph", L"stream", L"format",  L"plain", L"rich",   L"text",
    L"scroll", L"line",   L"document",  L"viewer", L"morning", L"river", L"silver", L"garden"};
// Words outside ASCII: Latin letters with accents and Japanese.
constexpr std::array<std::wstring_view, 6> kAccentedWords = {L"café", L"naïve", L"Größe",
                                                             L"déjà", L"über",  L"façade"};
constexpr std::array<std::wstring_view, 4> kJapaneseWords = {L"日本語", L"文書", L"表示",
                                                             L"読み込み"};

// True if the word survives a round trip through the code page.
[[nodiscard]] bool Representable(std::wstring_view word, UINT codePage) {
  return vcl::FromCodePage(vcl::ToCodePage(word, codePage, WC_NO_BEST_FIT_CHARS), codePage) == word;
}

// The vocabulary of a document: every word for UTF-8; for the ANSI code page (and RTF, whose
// code page is 1252) only those it can hold.
[[nodiscard]] std::vector<std::wstring_view> Vocabulary(std::optional<UINT> codePage) {
  std::vector<std::wstring_view> words(kPlainWords.begin(), kPlainWords.end());
  const auto add = [&](const auto& list) {
    for (const std::wstring_view word : list) {
      if (!codePage || Representable(word, *codePage)) words.push_back(word);
    }
  };
  add(kAccentedWords);
  add(kJapaneseWords);
  return words;
}

// WM_GETTEXTLENGTH of plain text in the editor: CR LF, a lone CR and a lone LF are each one
// paragraph break, which counts two.
[[nodiscard]] int64_t PlainTextLength(std::wstring_view text) {
  int64_t length = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    length += (text[i] == L'\r' || text[i] == L'\n') ? 2 : 1;
  }
  return length;
}

// Lines of 8 to 16 words, each ended by CR LF, until the encoded text reaches size bytes.
[[nodiscard]] std::wstring PlainText(uint64_t size, UINT codePage) {
  const auto words = Vocabulary(codePage == CP_UTF8 ? std::nullopt : std::optional(codePage));
  TRandom random;
  std::wstring text;
  uint64_t bytes = 0;
  std::wstring line;
  while (bytes < size) {
    line.clear();
    const uint32_t count = 8 + random.Next(9);
    for (uint32_t i = 0; i < count; ++i) {
      if (i > 0) line += L' ';
      line += words[random.Next(static_cast<uint32_t>(words.size()))];
    }
    line += L"\r\n";
    bytes += vcl::ToCodePage(line, codePage).size();
    text += line;
  }
  return text;
}

// One word as RTF text: ASCII as it is, a character of code page 1252 as \'hh, anything else
// as \uN with "?" for readers that do not know \u.
void AppendRtfWord(std::string& rtf, std::wstring_view word) {
  for (const wchar_t c : word) {
    char escaped[16];
    if (c < 0x80) {
      rtf += static_cast<char>(c);
    } else if (const std::string ansi = vcl::ToCodePage({&c, 1}, 1252);
               Representable({&c, 1}, 1252) && ansi.size() == 1) {
      std::snprintf(escaped, sizeof escaped, "\\'%02x", static_cast<unsigned char>(ansi[0]));
      rtf += escaped;
    } else {
      std::snprintf(escaped, sizeof escaped, "\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
      rtf += escaped;
    }
  }
}

struct TRtf {
  std::string Bytes;
  int64_t TextLength = 0;
};

// Paragraphs of runs in several fonts, sizes and colours, bold, italic and underlined, until
// the document reaches size bytes. The last paragraph has no \par of its own.
[[nodiscard]] TRtf FormattedRtf(uint64_t size) {
  // Eight fonts in all (face, size, weight, slant, underline). Wine's engine slows down about
  // tenfold with many more: 2 MB of RTF whose paragraphs also switched the face, which roughly
  // doubles the distinct fonts, took 16 s instead of 1.7 s; that would measure the engine's font
  // handling, the same in every program, rather than the programs.
  static constexpr std::array<std::string_view, 10> kRunStarts = {
      "",      "\\b ",        "\\i ",         "\\cf2 ",      "\\cf3 ",
      "\\f1 ", "\\f2\\fs18 ", "\\fs28\\cf4 ", "\\ul\\b\\i ", "\\f3 "};
  static constexpr std::array<std::string_view, 3> kParagraphStarts = {
      "\\pard\\sa60 ", "\\pard\\sa60\\qc ", "\\pard\\li360\\sa60 "};
  TRtf rtf;
  rtf.Bytes =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}{\\f1\\froman\\fcharset0 Times New Roman;}"
      "{\\f2\\fmodern\\fcharset0 Courier New;}{\\f3\\fswiss\\fcharset0 Arial;}}\r\n"
      "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;\\red0\\green96\\blue160;"
      "\\red0\\green128\\blue0;}\r\n"
      "\\viewkind4\\f0\\fs20\r\n";
  const auto words = Vocabulary(std::nullopt);
  TRandom random;
  bool first = true;
  while (rtf.Bytes.size() < size) {
    if (!first) {
      rtf.Bytes += "\\par\r\n";
      rtf.TextLength += 2;
    }
    first = false;
    rtf.Bytes += kParagraphStarts[random.Next(kParagraphStarts.size())];
    const uint32_t runs = 4 + random.Next(9);
    for (uint32_t r = 0; r < runs; ++r) {
      if (r > 0) {
        rtf.Bytes += ' ';
        rtf.TextLength += 1;
      }
      const std::string_view start = kRunStarts[random.Next(kRunStarts.size())];
      if (!start.empty()) {
        rtf.Bytes += '{';
        rtf.Bytes.append(start);
      }
      const uint32_t count = 2 + random.Next(7);
      for (uint32_t i = 0; i < count; ++i) {
        if (i > 0) {
          rtf.Bytes += ' ';
          rtf.TextLength += 1;
        }
        const std::wstring_view word = words[random.Next(static_cast<uint32_t>(words.size()))];
        AppendRtfWord(rtf.Bytes, word);
        rtf.TextLength += static_cast<int64_t>(word.size());
      }
      if (!start.empty()) rtf.Bytes += "}";
    }
  }
  rtf.Bytes += "}\r\n";
  return rtf;
}

void WriteWholeFile(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a document");
  size_t written = 0;
  bool ok = true;
  while (ok && written < bytes.size()) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
    ok = WriteFile(file, bytes.data() + written, want, &n, nullptr) && n == want;
    written += n;
  }
  CloseHandle(file);
  if (!ok) throw std::runtime_error("cannot write a document");
}

}  // namespace

std::vector<TDocumentRecipe> StandardDocuments() {
  constexpr uint64_t kMB = 1'000'000;
  return {
      {"text-1mb-utf8", TDocumentFormat::Utf8, 1 * kMB},
      {"text-1mb-ansi", TDocumentFormat::Ansi, 1 * kMB},
      {"text-20mb-utf8", TDocumentFormat::Utf8, 20 * kMB},
      {"text-20mb-ansi", TDocumentFormat::Ansi, 20 * kMB},
      {"rtf-1mb", TDocumentFormat::Rtf, 1 * kMB},
      {"rtf-5mb", TDocumentFormat::Rtf, 5 * kMB},
      {"rtf-5mb-cut", TDocumentFormat::Rtf, 5 * kMB, true},
      {"missing", TDocumentFormat::Missing, 0},
  };
}

std::vector<TDocumentRecipe> SmokeDocuments() {
  return {{"smoke-rtf", TDocumentFormat::Rtf, 2000}, {"smoke-text", TDocumentFormat::Utf8, 2000}};
}

TDocument MakeDocument(const std::wstring& root, const TDocumentRecipe& recipe) {
  TDocument document{.Recipe = recipe, .LoadedAs = recipe.Format};
  document.Directory = root + L"\\" + std::wstring(recipe.Name.begin(), recipe.Name.end());
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(document.Directory.c_str(), nullptr);
  document.Path = document.Directory + L"\\" + kDocumentName;
  DeleteFileW(document.Path.c_str());

  std::string bytes;
  switch (recipe.Format) {
    case TDocumentFormat::Missing:
      return document;
    case TDocumentFormat::Utf8:
    case TDocumentFormat::Ansi: {
      const UINT codePage = recipe.Format == TDocumentFormat::Utf8 ? CP_UTF8 : GetACP();
      const std::wstring text = PlainText(recipe.Size, codePage);
      if (recipe.Format == TDocumentFormat::Utf8) bytes = "\xEF\xBB\xBF";
      bytes += vcl::ToCodePage(text, codePage);
      document.TextLength = PlainTextLength(text);
      break;
    }
    case TDocumentFormat::Rtf: {
      TRtf rtf = FormattedRtf(recipe.CutShort ? recipe.Size + recipe.Size / 10 : recipe.Size);
      bytes = std::move(rtf.Bytes);
      document.TextLength = rtf.TextLength;
      if (recipe.CutShort) {
        bytes.resize(recipe.Size);
        document.TextLength = PlainTextLength(vcl::FromCodePage(bytes, CP_ACP));
        document.LoadedAs = TDocumentFormat::Ansi;
      }
      break;
    }
  }
  WriteWholeFile(document.Path, bytes);
  document.Bytes = bytes.size();
  return document;
}

const char* FormatName(TDocumentFormat format) {
  switch (format) {
    case TDocumentFormat::Rtf:
      return "rtf";
    case TDocumentFormat::Utf8:
      return "utf8";
    case TDocumentFormat::Ansi:
      return "ansi";
    case TDocumentFormat::Missing:
      break;
  }
  return "missing";
}

}  // namespace bench
