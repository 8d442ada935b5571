#include "RtfTableRows.h"

#include <algorithm>

namespace vcl {

namespace {

// The engine's boundaries for a row without definitions: a cell every 2000 twips.
constexpr int64_t kDefaultCellWidth = 2000;

}  // namespace

TTableRows::TTableRows(uint32_t maxNesting)
    : maxNesting_(std::max<uint32_t>(maxNesting, 1)),
      levels_(std::make_unique<TLevel[]>(maxNesting_ + 1)),
      openNestedCells_(std::make_unique<uint32_t[]>(maxNesting_ + 1)) {}

uint32_t TTableRows::SureLevel(bool read) const {
  return read && low_ == high_ ? low_ : 0;
}

bool TTableRows::NoneOpenBelow(uint32_t level) const {
  for (uint32_t l = std::max<uint32_t>(level + 1, 2); l <= maxNesting_; ++l)
    if (openNestedCells_[l] != 0) return false;
  return true;
}

bool TTableRows::CellInStep(bool nested, bool read) {
  if (!nested) return NoneOpenBelow(1);
  const uint32_t level = SureLevel(read);
  if (level < 2 || !NoneOpenBelow(level)) return false;
  ++openNestedCells_[level];
  nestedInRow_ = true;
  return true;
}

bool TTableRows::RowInStep(bool nested, bool read) {
  if (!nested) return NoneOpenBelow(1);
  const uint32_t level = SureLevel(read);
  if (level < 2 || openNestedCells_[level] == 0 || !NoneOpenBelow(level)) return false;
  openNestedCells_[level] = 0;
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
  const uint32_t from = std::max<uint32_t>(low_, 1);
  const uint32_t to = std::max<uint32_t>(high_, 1);
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    level.definedAtLeast = 0;
    if (read && from == to) {
      level.definedAtMost = 0;
      level.known = 0;
    }
  }
}

void TTableRows::DefineCell(int32_t boundary, bool read) {
  const uint32_t from = std::max<uint32_t>(low_, 1);
  const uint32_t to = std::max<uint32_t>(high_, 1);
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    if (level.definedAtMost < UINT32_MAX) ++level.definedAtMost;
    if (read && from == to) {
      ++level.definedAtLeast;
      level.previous = level.last;
      level.last = boundary;
      level.known = static_cast<uint8_t>(std::min(level.known + 1, 2));
    }
  }
}

TTableRows::TSupply TTableRows::EndCell(bool read) {
  // A paragraph in no table: the engine ignores the cell. One that may be in one counts it at
  // every level it may be at.
  if (high_ == 0) return {};
  const TSupply supply = Supply(std::max<uint32_t>(low_, 1), high_, 1, read);
  for (uint32_t l = std::max<uint32_t>(low_, 1); l <= high_; ++l)
    if (levels_[l].cellsAtMost < UINT32_MAX) ++levels_[l].cellsAtMost;
  return supply;
}

TTableRows::TSupply TTableRows::EndRow(bool read) {
  // A row end outside any table still ends the row that the first level has open.
  const uint32_t from = std::max<uint32_t>(low_, 1);
  const uint32_t to = std::max<uint32_t>(high_, 1);
  const TSupply supply = Supply(from, to, 0, read);
  if (low_ <= 1) rowEnded_ = true;
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    // Only a row end that the engine surely reads, at a level that is sure, starts the count of
    // cells again. A nested level also forgets its definitions: the next nested row has its own.
    if (read && from == to && low_ >= 1) {
      level.cellsAtMost = 0;
      if (l >= 2) level = TLevel{};
    } else if (l >= 2) {
      level.definedAtLeast = 0;
    }
    // The first level keeps its definitions for the next row, unless the row held nested rows:
    // then the engine starts the next one without them ("\row\cellx1000" and three cells crash
    // it there).
    if (l == 1 && nestedInRow_) {
      level.definedAtLeast = 0;
      level.known = 0;
    }
  }
  if (from == 1) nestedInRow_ = false;
  return supply;
}

// The definitions to supply so that every level the paragraph may be at has one for each of its
// cells but the last, cellsAfter more counted: none where the engine surely has no definition (it
// then makes its own).
TTableRows::TSupply TTableRows::Supply(uint32_t from, uint32_t to, uint32_t cellsAfter, bool read) {
  uint32_t needed = 0;
  for (uint32_t l = from; l <= to; ++l) {
    const TLevel& level = levels_[l];
    if (level.definedAtMost == 0) continue;
    const uint64_t cells = uint64_t{level.cellsAtMost} + cellsAfter;
    // The engine takes one cell beyond its definitions (and drops its text): only from the
    // second one on does it need more.
    const uint64_t allowed = uint64_t{level.definedAtLeast} + 1;
    if (cells > allowed)
      needed = std::max<uint32_t>(
          needed, static_cast<uint32_t>(std::min<uint64_t>(cells - allowed, 1u << 20)));
  }
  if (needed == 0) return {};
  TLevel& first = levels_[from];
  TSupply supply;
  supply.count = needed;
  if (first.known == 0) {
    supply.step = kDefaultCellWidth;
    supply.first = kDefaultCellWidth * (int64_t{first.definedAtLeast} + 1);
  } else {
    supply.step = first.known == 2 && first.last > first.previous
                      ? first.last - first.previous
                      : (first.last > 0 ? first.last : kDefaultCellWidth);
    supply.first = first.last + supply.step;
  }
  for (uint32_t l = from; l <= to; ++l) {
    TLevel& level = levels_[l];
    level.definedAtMost = static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{level.definedAtMost} + needed, UINT32_MAX));
    if (read && from == to) {
      level.definedAtLeast += needed;
      level.previous = needed > 1 ? supply.first + (needed - 2) * supply.step : level.last;
      level.last = supply.first + (needed - 1) * supply.step;
      level.known = static_cast<uint8_t>(std::min<uint32_t>(level.known + needed, 2));
    }
  }
  return supply;
}

}  // namespace vcl
