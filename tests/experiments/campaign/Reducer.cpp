#include "Reducer.h"

#include <algorithm>
#include <vector>

#include "Campaign.h"
#include "RtfTokens.h"

namespace campaign {

namespace {

// The document's cut points: between tokens, or between bytes.
std::vector<size_t> Cuts(const std::string& document, bool tokens) {
  std::vector<size_t> cuts;
  if (tokens) {
    const TTokens t(document);
    for (size_t i = 0; i <= t.Count(); ++i) cuts.push_back(t.StartOf(i));
  } else {
    for (size_t i = 0; i <= document.size(); ++i) cuts.push_back(i);
  }
  return cuts;
}

}  // namespace

std::function<bool(const TCheck&)> SameFinding(const TCheck& original) {
  const TFindingClass finding = original.Verdict.Finding;
  const std::string kind = KindOf(original.View.Report, true);
  return [=](const TCheck& c) {
    if (c.Verdict.Finding != finding) return false;
    return finding != TFindingClass::Crash || KindOf(c.View.Report, true) == kind;
  };
}

TReduction Reduce(TLane& lane, const std::string& document, size_t mostTries,
                  const std::function<bool(const TCheck&)>& keeps) {
  TReduction best{document, lane.Check(document, false), 1};
  for (const bool tokens : {true, false}) {
    size_t units = Cuts(best.Document, tokens).size() - 1;
    for (size_t chunk = std::max<size_t>(1, units / 2); chunk >= 1 && best.Tries < mostTries;
         chunk /= 2) {
      bool shrank = true;
      while (shrank && best.Tries < mostTries) {
        shrank = false;
        for (size_t i = 0; best.Tries < mostTries;) {
          const std::vector<size_t> cuts = Cuts(best.Document, tokens);
          if (i + 1 >= cuts.size()) break;
          const size_t last = std::min(i + chunk, cuts.size() - 1);
          std::string candidate = best.Document;
          candidate.erase(cuts[i], cuts[last] - cuts[i]);
          ++best.Tries;
          TCheck check = lane.Check(candidate, false);
          if (keeps(check)) {
            best.Document = std::move(candidate);
            best.Check = std::move(check);
            shrank = true;
          } else {
            i += chunk;
          }
        }
      }
      if (chunk == 1) break;
    }
  }
  return best;
}

}  // namespace campaign
