// Table rows in the RTF guard's own form: the document's table words are read as a reader of the
// format reads them, and none of them reaches the rich-edit engine; the guard writes every row out
// itself, in the one order whose effect on Wine's engine was measured.
//
// Wine's engine keeps per nesting level the cell boundaries that \cellx defines and the cells
// that \cell has ended, and crashes or hangs in many shapes where they come out of step with its
// rows and levels (the figures are in RtfEngineLimits.cpp). Predicting which shapes it survives
// failed both ways, so the engine is given only rows of this form:
//
//   \trowd\cellx..\cellx (as many as the cells, strictly increasing, at most 63)
//   \intbl <first cell>\intbl\cell ... \intbl\cell\row
//
// and a row nested at level N >= 2 inside its outer cell, as word processors write it:
//
//   \intbl\itapN <cell>\intbl\itapN\nestcell ... {\*\nesttableprops\trowd\cellx..\nestrow}
//
// The paragraph's level before every cell end and every text that follows a change of it is
// written out, so that whatever else the engine reads in between (a \pard, a group's end) cannot
// leave it at another level than the row's. Level 0 is written as \pard, the one word that takes
// the engine's paragraph out of a table.
//
// The reading: \intbl puts the paragraph at level 1 at least, \itapN at level N, \pard and
// \intbl0 at level 0; a row opens when the paragraph enters its level and ends at \row (\nestrow
// for a nested level), or where the level's text ends without one: text at a lower level, the
// end of the group that the row began in, the document's end. A cell that no \cell ended is ended
// there. \cell ends the first level's cell, \nestcell the paragraph's level's; \trowd and \cellx
// define the row at the paragraph's level (the first level for the paragraph out of any table).
// Cell and row ends out of any row are dropped. A row of more than 63 cells is written as several
// rows. An empty paragraph right after a row is written out of the table: the engine crashes
// laying out a row end followed at once by a paragraph end.
//
// A row's text is held until the row ends, so that its definitions can go before its cells. What
// is held is bounded (kHeldBound): past it, the rows open are ended where they stand, and the
// table goes on in new rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TRtfTableWriter {
 public:
  // The most that the writer holds back, over all open rows.
  static constexpr size_t kHeldBound = size_t{16} << 20;
  // The most cells in one row: the engine keeps 63 definitions, and a cell without one loses its
  // text.
  static constexpr uint32_t kMaxCells = 63;

  // maxGroupDepth: the most groups the engine keeps (0: no limit); a nested row's end is written
  // without a group of its own where that group would pass it.
  TRtfTableWriter(uint32_t maxNesting, uint32_t maxGroupDepth);

  // The guard's form of everything else: into the row being held, or out.
  void Write(std::string_view bytes, std::string& out);
  // A word of the document is left out: a control word before it that no delimiter ended gets
  // one, so that the text after it stays text.
  void Separate(std::string& out);

  // Words that the engine surely reads. The guard writes none of the table words itself.
  void SetLevel(uint32_t level);                // \itapN, \intbl0
  void EnterTable();                            // \intbl
  void RowDefinition();                         // \trowd
  void DefineCell(int32_t boundary);            // \cellxN
  void EndCell(bool nested, std::string& out);  // \cell, \nestcell
  void EndRow(bool nested, std::string& out);   // \row, \nestrow
  // \pard, before it is written. read: the engine surely reads it.
  void Pard(bool read);
  // Text, a tab, a picture that the engine surely shows, before it is written.
  void Content(std::string& out);
  // A paragraph end that the engine surely reads, before it is written.
  void ParagraphEnd(std::string& out);
  // Groups, as the guard writes them: after the opening brace, before the closing one.
  void GroupOpened(uint32_t depth);
  void GroupClosing(uint32_t depth, std::string& out);
  // The rows that began in the group end here. Also where a destination that the engine skips
  // begins in the middle of the group: the engine skips the rest of the group with it, closing
  // brace and all, so the rows must end before it, where the engine surely reads their ends.
  void EndRowsOfGroup(uint32_t depth, std::string& out);
  // The document's end: every row still open is ended.
  void Finish(std::string& out);

  // The paragraph is in a table: the engine lays its text out in a cell.
  [[nodiscard]] bool InTable() const { return level_ > 0 || !rows_.empty(); }
  // A row was written.
  [[nodiscard]] bool WroteRows() const { return wroteRows_; }

 private:
  struct TRow {
    uint32_t Depth = 0;  // the group that it began in
    uint32_t Cells = 0;
    bool Pending = false;  // text since the last cell end
    std::string Held;
  };
  static constexpr uint32_t kUnknown = UINT32_MAX;

  [[nodiscard]] std::string& Sink(std::string& out);
  void EnterLevel(uint32_t level);
  void OpenRows(uint32_t level);
  void CloseRowsAbove(uint32_t level, bool atDrop, std::string& out);
  void CloseTop(std::string& out);
  void WriteLevel(uint32_t level, std::string& out);
  void WriteRow(TRow& row, uint32_t level, std::string& into);
  [[nodiscard]] std::string Definitions(uint32_t level, uint32_t cells) const;

  uint32_t maxNesting_;
  uint32_t maxGroupDepth_;
  uint32_t level_ = 0;                // the paragraph's level, as the document says
  uint32_t engineLevel_ = 0;          // the level last written for the engine; kUnknown: not sure
  uint32_t depth_ = 0;                // the group depth
  std::vector<uint32_t> openLevels_;  // engineLevel_ where each open group began
  std::vector<TRow> rows_;            // the open rows, level 1 first
  std::vector<std::vector<int32_t>> definitions_;  // per level, from 1
  size_t held_ = 0;
  // Where the paragraph's level dropped below the open rows, in the innermost row's text: the
  // rows end there if text follows at the lower level. SIZE_MAX: it did not.
  size_t droppedAt_ = SIZE_MAX;
  bool contentSinceDrop_ = false;  // text since the level dropped
  bool rowJustEnded_ = false;      // nothing went into the paragraph since a row end
  bool wordOpen_ = false;          // the last thing written is a control word without delimiter
  bool wroteRows_ = false;
};

}  // namespace vcl
