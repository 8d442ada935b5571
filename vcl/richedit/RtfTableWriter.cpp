#include "RtfTableWriter.h"

#include <algorithm>

#include "RtfCharacters.h"

namespace vcl {

TRtfTableWriter::TRtfTableWriter(uint32_t maxNesting, uint32_t maxGroupDepth)
    : maxNesting_(std::max<uint32_t>(maxNesting, 1)),
      maxGroupDepth_(maxGroupDepth),
      definitions_(maxNesting_ + 1) {}

std::string& TRtfTableWriter::Sink(std::string& out) {
  return rows_.empty() ? out : rows_.back().Held;
}

void TRtfTableWriter::Write(std::string_view bytes, std::string& out) {
  if (bytes.empty()) return;
  Sink(out).append(bytes);
  if (!rows_.empty()) held_ += bytes.size();
  // A control word that no delimiter ended: the next text would lengthen it.
  wordOpen_ = bytes.size() >= 2 && bytes[0] == '\\' && IsRtfLetter(bytes[1]) &&
              (IsRtfLetter(bytes.back()) || IsRtfDigit(bytes.back()));
}

void TRtfTableWriter::Separate(std::string& out) {
  if (wordOpen_) Write(" ", out);
}

void TRtfTableWriter::SetLevel(uint32_t level) {
  EnterLevel(std::min(level, maxNesting_));
}

void TRtfTableWriter::EnterTable() {
  EnterLevel(std::max<uint32_t>(level_, 1));
}

// The paragraph's level changes: rows open as it enters theirs; where it leaves them, the point
// is kept, for the rows to end there if text follows at the lower level.
void TRtfTableWriter::EnterLevel(uint32_t level) {
  level_ = level;
  if (level_ >= rows_.size()) {
    droppedAt_ = SIZE_MAX;
    OpenRows(level_);
  } else if (droppedAt_ == SIZE_MAX) {
    droppedAt_ = rows_.back().Held.size();
  }
}

void TRtfTableWriter::RowDefinition() {
  definitions_[std::max<uint32_t>(level_, 1)].clear();
}

void TRtfTableWriter::DefineCell(int32_t boundary) {
  auto& defined = definitions_[std::max<uint32_t>(level_, 1)];
  if (defined.size() < kMaxCells) defined.push_back(boundary);
}

void TRtfTableWriter::Pard(bool read) {
  if (read) {
    if (level_ > 0 && droppedAt_ == SIZE_MAX && !rows_.empty())
      droppedAt_ = rows_.back().Held.size();
    level_ = 0;
  }
  if (read)
    engineLevel_ = 0;
  else if (engineLevel_ != 0)
    engineLevel_ = kUnknown;
}

// \cell ends the first level's cell, \nestcell the paragraph's level's; out of any table, either
// is dropped. A paragraph that left the rows' level and ends in a cell end is a cell of the first
// level's row still open, as the engine reads it: "\cell\pard x\cell" is a row of two cells.
void TRtfTableWriter::EndCell(bool nested, std::string& out) {
  if (level_ == 0 && rows_.empty()) return;
  const uint32_t level = nested && level_ >= 2 ? level_ : 1;
  rowJustEnded_ = false;
  if (rows_.size() > level) CloseRowsAbove(level, true, out);
  OpenRows(level);
  WriteLevel(level, out);
  Write(level == 1 ? "\\cell " : "\\nestcell ", out);
  TRow& row = rows_.back();
  ++row.Cells;
  row.Pending = false;
  contentSinceDrop_ = false;
  if (row.Cells == kMaxCells) CloseTop(out);
  // The next paragraph, still out of the rows' level, starts here.
  if (level_ < rows_.size()) droppedAt_ = rows_.back().Held.size();
}

// \row ends the first level's row, \nestrow the paragraph's level's; a row end with no row open
// at its level is dropped.
void TRtfTableWriter::EndRow(bool nested, std::string& out) {
  uint32_t level = nested && level_ >= 2 ? level_ : 1;
  // \nestrow ends a nested row only: with the paragraph out of one, the innermost.
  if (nested && level_ < 2) level = static_cast<uint32_t>(rows_.size());
  if (level == 0 || (nested && level < 2) || rows_.size() < level) return;
  if (rows_.size() > level) CloseRowsAbove(level, false, out);
  CloseTop(out);
  // After a nested row the paragraph is back in the cell that holds it, as the engine reads it.
  if (level >= 2) level_ = std::min(level_, level - 1);
}

// Text at a lower level than the rows open is held with them until its paragraph ends: a cell end
// makes it a cell of theirs, a paragraph end ends them before it.
void TRtfTableWriter::Content(std::string& out) {
  rowJustEnded_ = false;
  OpenRows(level_);
  if (level_ < rows_.size()) {
    if (droppedAt_ == SIZE_MAX) droppedAt_ = rows_.back().Held.size();
    contentSinceDrop_ = true;
  } else if (!rows_.empty()) {
    rows_.back().Pending = true;
  }
  WriteLevel(level_, out);
  if (held_ > kHeldBound) CloseRowsAbove(0, false, out);
}

// Right after a row end, a paragraph end goes out of the table, with the rows that it would open;
// the level is written again before the next text.
void TRtfTableWriter::ParagraphEnd(std::string& out) {
  if (!rowJustEnded_) {
    if (level_ < rows_.size()) CloseRowsAbove(level_, true, out);
    Content(out);
    return;
  }
  while (!rows_.empty() && rows_.back().Cells == 0 && !rows_.back().Pending) CloseTop(out);
  if (!rows_.empty()) rows_.back().Pending = true;
  WriteLevel(0, out);
}

void TRtfTableWriter::GroupOpened(uint32_t depth) {
  depth_ = depth;
  openLevels_.push_back(engineLevel_);
}

// Rows that began inside the group end with it: the engine is given every row inside one group.
void TRtfTableWriter::GroupClosing(uint32_t depth, std::string& out) {
  EndRowsOfGroup(depth, out);
  // The engine may restore the level that it had where the group began.
  if (!openLevels_.empty()) {
    if (openLevels_.back() != engineLevel_) engineLevel_ = kUnknown;
    openLevels_.pop_back();
  }
  depth_ = depth - 1;
}

void TRtfTableWriter::EndRowsOfGroup(uint32_t depth, std::string& out) {
  uint32_t keep = 0;
  while (keep < rows_.size() && rows_[keep].Depth < depth) ++keep;
  if (keep < rows_.size()) CloseRowsAbove(keep, false, out);
}

void TRtfTableWriter::Finish(std::string& out) {
  CloseRowsAbove(0, false, out);
}

void TRtfTableWriter::OpenRows(uint32_t level) {
  while (rows_.size() < level) {
    rows_.push_back(TRow{depth_, 0, false, {}});
    droppedAt_ = SIZE_MAX;
  }
}

// Ends the rows above the level; atDrop: where the paragraph's level dropped, the text after that
// point following the rows.
void TRtfTableWriter::CloseRowsAbove(uint32_t level, bool atDrop, std::string& out) {
  if (rows_.size() <= level) return;
  const bool content = contentSinceDrop_;
  std::string after;
  if (atDrop && droppedAt_ != SIZE_MAX && droppedAt_ <= rows_.back().Held.size()) {
    after = rows_.back().Held.substr(droppedAt_);
    rows_.back().Held.resize(droppedAt_);
  } else if (content) {
    rows_.back().Pending = true;  // the text stays in the row: its last cell
  }
  while (rows_.size() > level) CloseTop(out);
  Write(after, out);
  if (content && !after.empty() && !rows_.empty()) rows_.back().Pending = true;
}

// Ends the innermost row: its cell left open ended, then the row written in the guard's form.
void TRtfTableWriter::CloseTop(std::string& out) {
  const auto level = static_cast<uint32_t>(rows_.size());
  if (rows_.back().Pending) {
    WriteLevel(level, out);
    Write(level == 1 ? "\\cell " : "\\nestcell ", out);
    ++rows_.back().Cells;
  }
  TRow row = std::move(rows_.back());
  rows_.pop_back();
  held_ = 0;
  for (const TRow& r : rows_) held_ += r.Held.size();
  droppedAt_ = SIZE_MAX;
  contentSinceDrop_ = false;
  if (row.Cells == 0) {
    Write(row.Held, out);  // no cell: nothing of a table
    return;
  }
  std::string text;
  WriteRow(row, level, text);
  Write(text, out);
  // The row is in a cell of the row around it: that row has a cell to end, so that every level
  // between the first and the deepest has a row.
  if (!rows_.empty()) rows_.back().Pending = true;
  wroteRows_ = true;
  rowJustEnded_ = true;
  engineLevel_ = kUnknown;
}

void TRtfTableWriter::WriteRow(TRow& row, uint32_t level, std::string& into) {
  const std::string definitions = Definitions(level, row.Cells);
  if (level == 1) {
    into.reserve(into.size() + definitions.size() + row.Held.size() + 16);
    into += "\\trowd";
    into += definitions;
    into += ' ';
    into += row.Held;
    into += "\\row ";
    return;
  }
  into += row.Held;
  into += "\\intbl\\itap" + std::to_string(level) + " ";
  // In the group that word processors write, unless that group would pass the engine's group
  // stack (33 groups crash it); the engine reads the row end the same without it.
  if (maxGroupDepth_ == 0 || depth_ < maxGroupDepth_)
    into += "{\\*\\nesttableprops\\trowd" + definitions + "\\nestrow}";
  else
    into += "\\trowd" + definitions + "\\nestrow ";
}

// The row's definitions: the document's, each above the one before it, and more where it has
// fewer than the cells, at the last width. A boundary that is not above the one before it is put
// a default width above it: a cell a twip wide puts every word of its text on a line of its own,
// and the engine's layout of a cell grows with its characters times its lines (5,000 characters
// of one-letter words: 0.7 s in a cell 1000 twips wide, 3.2 s in one of 300 twips or less). More
// definitions than cells stay: the engine shows the cells that they define and the row has not,
// empty.
std::string TRtfTableWriter::Definitions(uint32_t level, uint32_t cells) const {
  constexpr int64_t kDefaultWidth = 1000;
  const auto& defined = definitions_[level];
  cells = std::max(cells, static_cast<uint32_t>(defined.size()));
  std::string text;
  int64_t last = 0;
  int64_t width = kDefaultWidth;
  for (uint32_t i = 0; i < cells; ++i) {
    int64_t boundary = i < defined.size() ? defined[i] : last + width;
    if (i > 0 && boundary <= last) boundary = last + kDefaultWidth;
    // Room above it for the rest, within the 32 bits that the engine reads.
    boundary = std::min<int64_t>(boundary, int64_t{INT32_MAX} - (cells - 1 - i));
    if (i > 0) width = std::max<int64_t>(boundary - last, 1);
    last = boundary;
    text += "\\cellx" + std::to_string(boundary);
  }
  return text;
}

// The paragraph's level for the engine, where it may have another one. Only \pard takes the
// engine's paragraph out of a table: it reads \intbl0 as \intbl, and \itap0 leaves \intbl in
// force; either way the text up to the next cell is lost ("\row\intbl0 y\par z" shows neither).
void TRtfTableWriter::WriteLevel(uint32_t level, std::string& out) {
  if (engineLevel_ == level) return;
  if (level == 0)
    Write("\\pard ", out);
  else
    Write("\\intbl\\itap" + std::to_string(level) + " ", out);
  engineLevel_ = level;
}

}  // namespace vcl
