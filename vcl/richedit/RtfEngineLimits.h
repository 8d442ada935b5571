// What the rich-edit engine survives of RTF: its limits as the RTF guard applies them, and the
// figures measured on Wine's engine behind each (RtfEngineLimits.cpp).
#pragma once

#include <cstdint>

namespace vcl {

// The engine's limits; 0 or false: the engine needs no such check.
struct TRtfLimits {
  // The longest control word, in letters, and its longest numeric parameter, in digits: the
  // engine keeps both in one buffer.
  uint32_t MaxControlWordLetters = 0;
  uint32_t MaxParameterDigits = 0;
  // The deepest group nesting, the document's own group being 1.
  uint32_t MaxGroupDepth = 0;
  // The longest run of font or style name, in bytes. Non-zero also means that the engine reads
  // the font table and the style sheet loosely enough to run past their end when they are not
  // well formed, so that they must be well formed.
  uint32_t MaxNameBytes = 0;
  // The highest table nesting level (\itapN).
  uint32_t MaxTableNesting = 0;
  // The most time that the engine may take to lay out the paragraphs of table cells, as the sum
  // of the squares of their lengths in characters.
  uint64_t MaxCellLayout = 0;
  // The engine reads the payload of \binN as RTF instead of skipping N raw bytes, so the payload
  // is read like the rest of the document.
  bool BinaryPayloadIsRtf = false;
  // The engine rejects RTF whose outermost group is still open at the end, but only after
  // parsing all of it: such a document is better recognised before the RTF pass.
  bool RejectsCutShortAfterParsing = false;
  // The engine's reading is measured: it is handed the guard's canonical form of the document
  // (above), and what breaks a limit is rewritten where a rewriting keeps the document's sense:
  // a word or parameter too long, a name too long, a malformed font table or style sheet, a
  // nesting level too high. Without it, the document goes through as it is, and what breaks a
  // limit is refused.
  bool CanonicalForm = false;
};

// No limit: what an engine gets whose limits were never measured.
[[nodiscard]] TRtfLimits NoRtfLimits();
// The limits of Wine's rich-edit engine.
[[nodiscard]] TRtfLimits WineRichEditLimits();
// Wine's limits when the program runs on Wine, else none.
[[nodiscard]] TRtfLimits RtfLimitsForThisEngine();

}  // namespace vcl
