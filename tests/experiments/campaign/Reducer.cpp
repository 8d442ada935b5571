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
  const TFindingClass finding = original.verdict.finding;
  const std::string kind = KindOf(original.view.report, true);
  return [=](const TCheck& c) {
    if (c.verdict.finding != finding) return false;
    return finding != TFindingClass::Crash || KindOf(c.view.report, true) == kind;
  };
}

TReduction Reduce(TLane& lane, const std::string& document, size_t mostTries,
                  const std::function<bool(const TCheck&)>& keeps) {
  TReduction best{document, lane.Check(document, false), 1};
  for (const bool tokens : {true, false}) {
    size_t units = Cuts(best.document, tokens).size() - 1;
    for (size_t chunk = std::max<size_t>(1, units / 2); chunk >= 1 && best.tries < mostTries;
         chunk /= 2) {
      bool shrank = true;
      while (shrank && best.tries < mostTries) {
        shrank = false;
        for (size_t i = 0; best.tries < mostTries;) {
          const std::vector<size_t> cuts = Cuts(best.document, tokens);
          if (i + 1 >= cuts.size()) break;
          const size_t last = std::min(i + chunk, cuts.size() - 1);
          std::string candidate = best.document;
          candidate.erase(cuts[i], cuts[last] - cuts[i]);
          ++best.tries;
          TCheck check = lane.Check(candidate, false);
          if (keeps(check)) {
            best.document = std::move(candidate);
            best.check = std::move(check);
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
