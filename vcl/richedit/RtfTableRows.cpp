#include "RtfTableRows.h"

#include <algorithm>

namespace vcl {

namespace {

// The engine's boundaries for a row without definitions: a cell every 2000 twips.
constexpr int64_t kDefaultCellWidth = 2000;
// The engine keeps this many definitions of a row and ignores the rest; it takes one cell more.
constexpr uint32_t kMostDefinitions = 63;

}  // namespace

TTableRows::TTableRows(uint32_t maxNesting)
    : maxNesting_(std::max<uint32_t>(maxNesting, 1)),
      levels_(std::make_unique<TLevel[]>(maxNesting_ + 1)),
      openNestedCells_(std::make_unique<uint32_t[]>(maxNesting_ + 1)),
      nestedDefined_(std::make_unique<bool[]>(maxNesting_ + 1)) {}

uint32_t TTableRows::SureLevel(bool read) const {
  return read && low_ == high_ ? low_ : 0;
}

bool TTableRows::NoneOpenBelow(uint32_t level, bool withDefinitions) const {
  for (uint32_t l = std::max<uint32_t>(level + 1, 2); l <= maxNesting_; ++l)
    if (openNestedCells_[l] != 0 || (withDefinitions && nestedDefined_[l])) return false;
  return true;
}

// A nested level that has definitions has a row open for the engine, which only \nestrow ends.
void TTableRows::MarkNestedDefined() {
  for (uint32_t l = std::max<uint32_t>(low_, 2); l <= high_; ++l) nestedDefined_[l] = true;
}

// In a paragraph that is surely in no table the engine ignores \nestcell and \nestrow, and \cell
// where the first level has no row open.
// A nested level's definitions without cells only matter to the nested rows around it.
bool TTableRows::CellInStep(bool nested, bool read) {
  if (high_ == 0 && (nested || levels_[1].CellsAtMost == 0)) return true;
  if (!nested) return NoneOpenBelow(1, false);
  const uint32_t level = SureLevel(read);
  if (level < 2 || !NoneOpenBelow(level, true)) return false;
  ++openNestedCells_[level];
  nestedInRow_ = true;
  nestedInCell_ = true;
  return true;
}

bool TTableRows::RowInStep(bool nested, bool read) {
  if (!nested) return NoneOpenBelow(1, false);
  if (high_ == 0) return true;
  const uint32_t level = SureLevel(read);
  if (level < 2 || openNestedCells_[level] == 0 || !NoneOpenBelow(level, true)) return false;
  openNestedCells_[level] = 0;
  nestedDefined_[level] = false;
  return true;
}

void TTableRows::SetLevel(uint32_t level, bool read) {
  level = std::min(level, maxNesting_);
  guess_ = level;
  if (read) {
    low_ = high_ = level;
  } else {
    low_ = std::min(low_, level);
    high_ = std::max(high_, level);
  }
}

void TTableRows::InTable(bool read) {
  guess_ = std::max<uint32_t>(guess_, 1);
  high_ = std::max<uint32_t>(high_, 1);
  if (read) low_ = std::max<uint32_t>(low_, 1);
}

void TTableRows::Pard(bool read) {
  guess_ = 0;
  low_ = 0;
  if (read) {
    high_ = 0;
    rowEnded_ = false;
  }
}

// Definitions apply to the paragraph's level, or to the first when it is in no table.
void TTableRows::NewRowDefinition(bool read) {
  MarkNestedDefined();
  const uint32_t from = std::max<uint32_t>(low_, 1);
  const uint32_t to = std::max<uint32_t>(high_, 1);
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    level.DefinedAtLeast = 0;
    if (read && from == to) {
      level.DefinedAtMost = 0;
      level.Known = 0;
    }
  }
}

void TTableRows::DefineCell(int32_t boundary, bool read) {
  MarkNestedDefined();
  const uint32_t from = std::max<uint32_t>(low_, 1);
  const uint32_t to = std::max<uint32_t>(high_, 1);
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    if (level.DefinedAtMost < UINT32_MAX) ++level.DefinedAtMost;
    if (read && from == to) {
      ++level.DefinedAtLeast;
      level.Previous = level.Last;
      level.Last = boundary;
      level.Known = static_cast<uint8_t>(std::min(level.Known + 1, 2));
    }
  }
}

bool TTableRows::EndDocument(bool read, TSupply& supply) {
  uint32_t open = 0;
  for (uint32_t l = 1; l <= maxNesting_; ++l) {
    const TLevel& level = levels_[l];
    if (level.DefinedAtMost > 0 &&
        level.CellsAtMost + (l == 1 && nestedInCell_ ? 1 : 0) >
            std::min(level.DefinedAtLeast, kMostDefinitions) + (nestedInRow_ ? 0 : 1))
      open = open == 0 ? l : UINT32_MAX;
  }
  if (open == 0) return true;
  if (!read || open == UINT32_MAX || levels_[open].CellsAtMost > MostCells()) return false;
  supply = Supply({open, open, true}, open == 1 && nestedInCell_ ? 1 : 0);
  return true;
}

void TTableRows::ParagraphEnd() {
  TLevel& first = levels_[1];
  if (low_ == 0 && first.CellsAtMost > 0 && first.CellsAtMost < UINT32_MAX) ++first.CellsAtMost;
}

TTableRows::TSpan TTableRows::SpanOf(bool nested, bool read) const {
  if (!nested) return {1, 1, read && low_ >= 1};
  return {std::max<uint32_t>(low_, 2), std::max<uint32_t>(high_, 2),
          read && low_ == high_ && low_ >= 2};
}

uint32_t TTableRows::MostCells() const {
  return kMostDefinitions + (nestedInRow_ ? 0 : 1);
}

bool TTableRows::CellFits(bool nested) const {
  const TSpan span = SpanOf(nested, false);
  for (uint32_t l = span.From; l <= span.To; ++l)
    if (levels_[l].DefinedAtMost > 0 && levels_[l].CellsAtMost >= MostCells()) return false;
  return true;
}

bool TTableRows::RowFits(bool nested) const {
  const TSpan span = SpanOf(nested, false);
  for (uint32_t l = span.From; l <= span.To; ++l)
    if (levels_[l].DefinedAtMost > 0 &&
        levels_[l].CellsAtMost + (!nested && nestedInCell_ ? 1 : 0) > MostCells())
      return false;
  return true;
}

TTableRows::TSupply TTableRows::EndCell(bool nested, bool read) {
  // A paragraph in no table: the engine ignores the cell, unless the first level's row has cells
  // (then it is one more of them: "\pard{\b wide}\cell last\cell\row" after two cells of a
  // row with two definitions crash it). One that may be in a table counts it at every level it
  // may be at.
  if (high_ == 0 && levels_[1].CellsAtMost == 0) return {};
  const TSpan span = SpanOf(nested, read);
  const TSupply supply = Supply(span, 1);
  for (uint32_t l = span.From; l <= span.To; ++l)
    if (levels_[l].CellsAtMost < UINT32_MAX) ++levels_[l].CellsAtMost;
  if (!nested) nestedInCell_ = false;
  return supply;
}

TTableRows::TSupply TTableRows::EndRow(bool nested, bool read) {
  // A row end outside any table still ends the row that the first level has open.
  const TSpan span = SpanOf(nested, read);
  // A cell that holds a nested row and that no \cell ended is one more cell of the row.
  const TSupply supply = Supply(span, !nested && nestedInCell_ ? 1 : 0);
  if (low_ <= 1) rowEnded_ = true;
  for (uint32_t l = span.From; l <= span.To; ++l) {
    TLevel& level = levels_[l];
    // Only a row end that the engine surely reads, at a level that is sure, starts the count of
    // cells again. A nested level also forgets its definitions: the next nested row has its own.
    if (span.Sure) {
      level.CellsAtMost = 0;
      if (l >= 2) level = TLevel{};
    } else if (l >= 2) {
      level.DefinedAtLeast = 0;
    }
  }
  if (!nested) {
    // The first level keeps its definitions for the next row, unless the row held nested rows:
    // then the engine starts the next one without them ("\row\cellx1000" and three cells crash
    // it there).
    if (nestedInRow_) {
      levels_[1].DefinedAtLeast = 0;
      levels_[1].Known = 0;
    }
    // Only a row end that the engine surely reads ends the row that held them.
    if (span.Sure) {
      nestedInRow_ = false;
      nestedInCell_ = false;
    }
  } else if (span.Sure) {
    // The engine may be back at the outer level: definitions after \nestrow and before the next
    // \itap can be the outer row's ("\nestrow\trowd\cellx1000\cellx2000" and eight cells of
    // the first level crash it).
    low_ = std::min(low_, span.From - 1);
  }
  return supply;
}

// The definitions to supply so that every level the paragraph may be at has one for each of its
// cells but the last, cellsAfter more counted: none where the engine surely has no definition (it
// then makes its own).
TTableRows::TSupply TTableRows::Supply(TSpan span, uint32_t cellsAfter) {
  const uint32_t from = span.From;
  const uint32_t to = span.To;
  uint32_t needed = 0;
  for (uint32_t l = from; l <= to; ++l) {
    const TLevel& level = levels_[l];
    if (level.DefinedAtMost == 0) continue;
    const uint64_t cells = uint64_t{level.CellsAtMost} + cellsAfter;
    // The engine takes one cell beyond its definitions (and drops its text): only from the
    // second one on does it need more.
    // Not in a row that holds nested rows: there a cell without its definition crashes it.
    const uint64_t allowed =
        uint64_t{std::min(level.DefinedAtLeast, kMostDefinitions)} + (nestedInRow_ ? 0 : 1);
    if (cells > allowed)
      needed = std::max<uint32_t>(
          needed, static_cast<uint32_t>(std::min<uint64_t>(cells - allowed, 1u << 20)));
  }
  if (needed == 0) return {};
  TLevel& first = levels_[from];
  TSupply supply;
  supply.Count = needed;
  if (first.Known == 0) {
    supply.Step = kDefaultCellWidth;
    supply.First = kDefaultCellWidth * (int64_t{first.DefinedAtLeast} + 1);
  } else {
    supply.Step = first.Known == 2 && first.Last > first.Previous
                      ? first.Last - first.Previous
                      : (first.Last > 0 ? first.Last : kDefaultCellWidth);
    supply.First = first.Last + supply.Step;
  }
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    level.DefinedAtMost = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{level.DefinedAtMost} + needed, UINT32_MAX));
    if (span.Sure) {
      level.DefinedAtLeast += needed;
      level.Previous = needed > 1 ? supply.First + (needed - 2) * supply.Step : level.Last;
      level.Last = supply.First + (needed - 1) * supply.Step;
      level.Known = static_cast<uint8_t>(std::min<uint32_t>(level.Known + needed, 2));
    }
  }
  return supply;
}

}  // namespace vcl
