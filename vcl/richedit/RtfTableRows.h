// Table rows as the rich-edit engine builds them from RTF, followed by the RTF guard so that no
// row reaches the engine in a shape that it does not survive.
//
// Wine's engine keeps, for each nesting level, the cell boundaries that \cellx defines and the
// cells that \cell (or \nestcell) has ended in the current row; with N definitions (N >= 1) the
// cell N + 2 of a row makes it write past its array and crash, and a row end followed at once
// by a paragraph end leaves it a paragraph that crashes it when it lays the text out. The guard
// supplies a \cellx before every cell beyond the one that the engine takes without (so that a row
// the engine survives is read as it reads it; in a row that holds nested rows, before every cell
// without one: "\cellx1000\cellx2000", two cells, a nested row and a third cell crash it), and
// keeps such a paragraph out of the table.
// The figures are in RtfEngineLimits.cpp.
//
// The guard cannot always tell whether the engine reads a token: inside a destination that the
// engine may skip, it may or may not. Every belief here is therefore kept on the side where a
// mistake costs a needless \cellx or an empty paragraph out of place, never a crash: the cells of
// a row are counted even where the engine may skip them, the definitions only where it surely
// reads them, and the nesting level as the range of levels it may be at.
//
// Nested rows (\itapN above 1) crash the engine when their cells and rows come out of step with
// the levels: a \nestcell or \nestrow at level 1, a \nestrow that ends a row without a cell, a
// cell or row of an outer level while a nested row is still open (it has cells, or definitions:
// "\itap3 {\*\nesttableprops\trowd\cellx500}" and then a row of level 2 exhaust its stack). No
// rewriting gives such a document a sense that the engine would show, so the guard refuses it: only
// nested rows in the shape that the format describes, each \nestrow ending cells of its own level,
// are let through.
#pragma once

#include <cstdint>
#include <memory>

namespace vcl {

class TTableRows {
 public:
  // Cell definitions to write before a token: Count \cellx, at First, First + Step, ...
  struct TSupply {
    uint32_t Count = 0;
    int64_t First = 0;
    int64_t Step = 0;
  };

  explicit TTableRows(uint32_t maxNesting);

  // The words that set the paragraph's nesting level: \itapN, \intbl (at least 1), \pard (0).
  // read: the engine surely reads the word.
  void SetLevel(uint32_t level, bool read);
  void InTable(bool read);
  void Pard(bool read);
  // \trowd and \cellxN.
  void NewRowDefinition(bool read);
  void DefineCell(int32_t boundary, bool read);
  // \cell or \nestcell (nested), \row or \nestrow: what to write before the word, which it
  // counts as written. \cell and \row end the first level's cell and row, at whatever level the
  // paragraph is; \nestcell and \nestrow those of the paragraph's level.
  [[nodiscard]] TSupply EndCell(bool nested, bool read);
  [[nodiscard]] TSupply EndRow(bool nested, bool read);
  // Whether a cell end or row end (nested: \nestcell, \nestrow) keeps the engine's nested rows
  // in step; false: the engine would not survive the document. Called before EndCell and EndRow.
  [[nodiscard]] bool CellInStep(bool nested, bool read);
  // Whether the engine holds another cell in the row, or the row as it ends: it keeps 63
  // definitions, and a row that has any and more than 64 cells crashes it (one without
  // definitions takes any number; nested rows get their definitions at their end).
  [[nodiscard]] bool CellFits(bool nested) const;
  [[nodiscard]] bool RowFits(bool nested) const;
  [[nodiscard]] bool RowInStep(bool nested, bool read);
  // The paragraph may be in a table: the engine lays its text out in a cell.
  [[nodiscard]] bool MayBeInTable() const { return high_ > 0; }
  // The document's end, read: surely read by the engine. The engine ends the rows left open and
  // needs their definitions as at a row end (four cells and a \cellx after them crash it there):
  // supply says what to write first. False: a row needs definitions that the engine may not
  // read, or more than one level does.
  [[nodiscard]] bool EndDocument(bool read, TSupply& supply);
  // A paragraph end. Out of any table while the first level's row has cells and no row end, the
  // paragraph is one more cell of that row to the engine ("\cellx" six times, five cells,
  // "\pard text\par", two definitions and a cell crash it).
  void ParagraphEnd();
  // Something the engine surely inserts into the paragraph: text, a tab, a picture.
  void Content() { rowEnded_ = false; }
  // A paragraph end here must be kept out of the table: a row ended, and nothing surely went into
  // the paragraph after it.
  [[nodiscard]] bool ParagraphEndNeedsMending() const { return rowEnded_; }
  // The nesting level that the last word set, to restore after a paragraph kept out.
  [[nodiscard]] uint32_t LevelGuess() const { return guess_; }

 private:
  struct TLevel {
    uint32_t DefinedAtLeast = 0;  // definitions that the engine surely has
    uint32_t DefinedAtMost = 0;   // and that it may have
    uint32_t CellsAtMost = 0;     // cells of the current row that it may have
    int64_t Last = 0;             // the last two boundaries surely defined, for those supplied
    int64_t Previous = 0;
    uint8_t Known = 0;  // how many of Last and Previous are known
  };

  // The levels that a cell or row end applies to; Sure: the engine surely reads the word, at a
  // level that is sure.
  struct TSpan {
    uint32_t From = 1;
    uint32_t To = 1;
    bool Sure = false;
  };
  [[nodiscard]] TSpan SpanOf(bool nested, bool read) const;
  [[nodiscard]] uint32_t MostCells() const;
  [[nodiscard]] TSupply Supply(TSpan span, uint32_t cellsAfter);

  // The level of the paragraph when the engine surely has one, else 0.
  [[nodiscard]] uint32_t SureLevel(bool read) const;
  // No nested row deeper than the level has a cell that no \nestrow ended (nor, withDefinitions,
  // definitions).
  [[nodiscard]] bool NoneOpenBelow(uint32_t level, bool withDefinitions) const;
  void MarkNestedDefined();

  uint32_t maxNesting_;
  std::unique_ptr<TLevel[]> levels_;  // [1, maxNesting_]
  // Cells that \nestcell ended at each level >= 2 since the level's last \nestrow.
  std::unique_ptr<uint32_t[]> openNestedCells_;
  // Nested levels with definitions (\trowd, \cellx) since the level's last \nestrow.
  std::unique_ptr<bool[]> nestedDefined_;
  bool nestedInRow_ = false;   // the first level's current row holds a nested row
  bool nestedInCell_ = false;  // and so does its current cell
  uint32_t low_ = 0;           // the range of levels the paragraph may be at
  uint32_t high_ = 0;
  uint32_t guess_ = 0;
  bool rowEnded_ = false;
};

}  // namespace vcl
