// Shrinks a finding's document while it keeps its finding: whole tokens first (runs of them,
// halving), then bytes, each candidate checked in the lane as any document is. A crash must
// stay the same crash (code, access and module), a difference the same class.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Lane.h"

namespace campaign {

struct TReduction {
  std::string Document;
  TCheck Check;  // the smallest document's own
  size_t Tries = 0;
};

// A candidate keeps the finding when keeps(check of the candidate) holds.
[[nodiscard]] TReduction Reduce(TLane& lane, const std::string& document, size_t mostTries,
                                const std::function<bool(const TCheck&)>& keeps);

// keeps() for the original check: the same class, and for RtfView's failures the same kind.
[[nodiscard]] std::function<bool(const TCheck&)> SameFinding(const TCheck& original);

}  // namespace campaign
