// The control words that the RTF guard acts on, and what each is to the rich-edit engine: a word
// of the text or the paragraph, a word of the tables, or a destination, which the engine skips
// whole, reads with a reader of its own, or reads as the body after \*.
#pragma once

#include <cstdint>
#include <string_view>

namespace vcl {

// What a control word is to the guard.
enum class TRtfWord : uint8_t {
  Other,  // a word that changes the format, or nothing the guard follows
  F,
  U,
  Uc,
  Bin,
  Itap,
  FontTable,
  StyleSheet,
  AnsiCodePage,
  Paragraph,  // ends a paragraph: \par, \sect, \page
  Line,       // a line break within the paragraph
  Cell,       // ends a cell: \cell, or \nestcell, which the engine takes alike
  Row,        // ends a row: \row or \nestrow
  CellX,
  RowDefinition,      // \trowd
  InTable,            // \intbl
  ParagraphDefaults,  // \pard
  Tab,
  Character,  // stands for one character of the text
  Skipped,    // a destination whose group the engine skips whole
  OwnReader,  // a destination that the engine reads in a way of its own: pictures, objects, fields
  ReadAfterStar,  // a destination after \* that the engine reads as it reads the body
  // Destinations whose readers read past their group's end where the document is not well
  // formed, which the guard writes so that they cannot:
  ColorTable,  // \colortbl: its last entry without a ";" swallows everything up to the next one
  Object,      // \object: with a \result, the groups after the object are skipped
  Result,      // \result: an object's shown form
  Picture,     // \pict: read by a reader of its own; its data is never text
};

// The word of that name (its letters, without the backslash); Other for any word that the guard
// does not act on.
[[nodiscard]] TRtfWord RtfWordOf(std::string_view name);

// Whether the engine reads a group that begins "{\\*\\name" as it reads the body, in place of
// skipping it as the format says: it does for most of the words that it knows.
[[nodiscard]] bool RtfEngineReadsAfterStar(std::string_view name);

}  // namespace vcl
