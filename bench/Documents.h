// The documents that the programs load: generated on the spot, each "RichText.RTF" in a
// directory of its own, together with what the editor must hold once it has loaded the whole
// document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// How the document reaches the editor: the floor is told it, RtfView finds it out.
enum class TDocumentFormat { Rtf, Utf8, Ansi, Missing };

struct TDocumentRecipe {
  std::string Name;  // also the directory's name
  TDocumentFormat Format;
  uint64_t Size;  // bytes the file has at least (RTF and text end at a paragraph)
  // RTF whose last part is cut off: the file is the first `Size` bytes of a longer document,
  // and the editor holds it as plain text in the ANSI code page.
  bool CutShort = false;
};

struct TDocument {
  TDocumentRecipe Recipe;
  std::wstring Directory;  // holds RichText.RTF (none for a missing document)
  std::wstring Path;       // directory\RichText.RTF
  uint64_t Bytes = 0;      // the file's size
  // What WM_GETTEXTLENGTH gives once the editor holds the whole document: UTF-16 units, each
  // paragraph break counted as two (CR LF), an RTF document's closing paragraph mark not.
  int64_t TextLength = 0;
  // The format the floor streams in: the cut-short RTF is shown as plain text.
  TDocumentFormat LoadedAs = TDocumentFormat::Missing;
};

// The full set: plain text of 1 MB and 20 MB in UTF-8 with a mark and in ANSI, RTF of 1 MB and
// 5 MB with formatting, 5 MB of RTF cut short, and a missing document.
[[nodiscard]] std::vector<TDocumentRecipe> StandardDocuments();
// A tiny RTF and a tiny plain-text document, for a quick pass.
[[nodiscard]] std::vector<TDocumentRecipe> SmokeDocuments();

// Writes the document under root (root\name\RichText.RTF), replacing what was there, and
// returns its description. The same recipe gives the same bytes every time.
[[nodiscard]] TDocument MakeDocument(const std::wstring& root, const TDocumentRecipe& recipe);

[[nodiscard]] const char* FormatName(TDocumentFormat format);

}  // namespace bench
