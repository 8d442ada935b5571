// The differential reading of one unmutated document: what RtfView's loading showed against
// what a bare RICHEDIT20W window showed, in the classes of the differential run (README.md):
// the same text, other text, refused (RtfView showed plain text where the engine showed RTF),
// a crash or a hang (of either side, and which), or a broken tool.
#pragma once

#include <string>

#include "Verdict.h"

namespace campaign {

enum class TDifference : uint8_t { Same, OtherText, Refused, Crash, Hang, Broken };
inline constexpr int kDifferenceCount = 6;

[[nodiscard]] const char* NameOf(TDifference difference);

struct TDifferenceRow {
  TDifference Class = TDifference::Same;
  // For a crash or a hang: "RtfView", "engine" or "both"; empty otherwise.
  std::string Side;
};

[[nodiscard]] TDifferenceRow Classify(const TShown& view, const TShown& engine);

// Where two texts part: "at 12: 'abc|def' / 'abc|xyz'", the first differing character marked
// by |, with a little of each side around it; control characters and non-ASCII escaped. Empty
// for equal texts.
[[nodiscard]] std::string DifferenceExcerpt(const std::wstring& view, const std::wstring& engine);

}  // namespace campaign
