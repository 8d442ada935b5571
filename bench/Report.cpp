#include "Report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "Statistics.h"

namespace bench {

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

[[nodiscard]] std::string Printf(const char* format, double a, double b = 0, double c = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

// The measured runs (no warm-up) of one program on one document, by round.
struct TRuns {
  std::map<int, TRunResult> ByRound;
  std::string Failure;  // the first failure, warm-up included

  [[nodiscard]] std::vector<double> Values(double TRunResult::*field) const {
    std::vector<double> values;
    for (const auto& [round, result] : ByRound) {
      if (result.Completed()) values.push_back(result.*field);
    }
    return values;
  }
  [[nodiscard]] std::vector<double> Memory(uint64_t TRunResult::*field) const {
    std::vector<double> values;
    for (const auto& [round, result] : ByRound) {
      if (result.Completed()) values.push_back(static_cast<double>(result.*field));
    }
    return values;
  }
};

struct TDocumentRuns {
  std::string Name;
  uint64_t Bytes = 0;
  std::map<std::string, TRuns> ByProgram;
};

[[nodiscard]] std::vector<TDocumentRuns> Group(const std::vector<TRecord>& records) {
  std::vector<TDocumentRuns> documents;
  for (const TRecord& record : records) {
    auto it = std::find_if(documents.begin(), documents.end(),
                           [&](const TDocumentRuns& d) { return d.Name == record.Document; });
    if (it == documents.end()) {
      documents.push_back({.Name = record.Document, .Bytes = record.Bytes});
      it = documents.end() - 1;
    }
    TRuns& runs = it->ByProgram[record.Program];
    if (!record.Result.Completed() && runs.Failure.empty()) runs.Failure = record.Result.Failure;
    if (record.Round > 0) runs.ByRound[record.Round] = record.Result;
  }
  return documents;
}

// a's value over b's, for each round in which both completed.
[[nodiscard]] std::vector<double> PairRatios(const TRuns& a, const TRuns& b) {
  std::vector<double> ratios;
  for (const auto& [round, result] : a.ByRound) {
    const auto other = b.ByRound.find(round);
    if (other == b.ByRound.end() || !result.Completed() || !other->second.Completed()) continue;
    if (other->second.Milliseconds > 0)
      ratios.push_back(result.Milliseconds / other->second.Milliseconds);
  }
  return ratios;
}

[[nodiscard]] std::string SizeText(uint64_t bytes) {
  if (bytes == 0) return "—";
  if (bytes >= 1'000'000) return Printf("%.1f MB", static_cast<double>(bytes) / 1e6);
  return Printf("%.0f kB", static_cast<double>(bytes) / 1e3);
}

// The median time and its range; the number of runs when it is below rounds, the most that any
// program had on the document.
[[nodiscard]] std::string TimeCell(const TRuns* runs, size_t rounds) {
  if (!runs) return "—";
  const auto summary = Summarize(runs->Values(&TRunResult::Milliseconds));
  if (!summary) return "failed: " + runs->Failure;
  std::string cell = Printf("%.2f s (%.2f–%.2f)", summary->Median / 1000, summary->Min / 1000,
                            summary->Max / 1000);
  const size_t failed = runs->ByRound.size() - summary->Count;
  if (failed > 0) cell += Printf(", %.0f failed", static_cast<double>(failed));
  if (runs->ByRound.size() < rounds)
    cell += Printf(", %.0f runs", static_cast<double>(runs->ByRound.size()));
  return cell;
}

[[nodiscard]] std::string RatioCell(const std::optional<TSummary>& ratio) {
  if (!ratio) return "—";
  return Printf("%.2f (%.2f–%.2f)", ratio->Median, ratio->Min, ratio->Max);
}

[[nodiscard]] std::optional<double> Median(std::vector<double> values) {
  const auto summary = Summarize(std::move(values));
  return summary ? std::optional(summary->Median) : std::nullopt;
}

[[nodiscard]] std::string Cell(std::optional<double> value, const char* format, double scale = 1) {
  return value ? Printf(format, *value / scale) : "—";
}

[[nodiscard]] const TRuns* Find(const TDocumentRuns& document, const std::string& program) {
  const auto it = document.ByProgram.find(program);
  return it == document.ByProgram.end() ? nullptr : &it->second;
}

}  // namespace

void WriteReport(const std::vector<TRecord>& records, const TReportSetup& setup, FILE* markdown,
                 FILE* plotData) {
  std::fputs(setup.Preamble.c_str(), markdown);
  std::fprintf(markdown,
               "| Document | Size | %s | %s | %s | %s / %s | %s / %s | Peak private MB: %s, %s "
               "(difference) | Peak working set MB: %s, %s | Idle CPU ms: %s, %s, %s | Targets |\n",
               setup.Subject.c_str(), setup.Floor.c_str(), setup.Peer.c_str(),
               setup.Subject.c_str(), setup.Floor.c_str(), setup.Subject.c_str(),
               setup.Peer.c_str(), setup.Subject.c_str(), setup.Floor.c_str(),
               setup.Subject.c_str(), setup.Floor.c_str(), setup.Subject.c_str(),
               setup.Floor.c_str(), setup.Peer.c_str());
  std::fputs("|---|---|---|---|---|---|---|---|---|---|---|\n", markdown);
  if (plotData) std::fputs("# index document subject floor peer (median seconds)\n", plotData);

  int index = 0;
  for (const TDocumentRuns& document : Group(records)) {
    const TRuns* subject = Find(document, setup.Subject);
    const TRuns* floor = Find(document, setup.Floor);
    const TRuns* peer = Find(document, setup.Peer);
    const TRuns none;
    size_t rounds = 0;
    for (const auto& [name, runs] : document.ByProgram)
      rounds = std::max(rounds, runs.ByRound.size());
    const auto versusFloor =
        Summarize(PairRatios(subject ? *subject : none, floor ? *floor : none));
    const auto versusPeer = Summarize(PairRatios(subject ? *subject : none, peer ? *peer : none));

    // Memory and idle time, as medians over the rounds.
    const auto memory = [](const TRuns* runs, uint64_t TRunResult::*field) {
      return runs ? Median(runs->Memory(field)) : std::nullopt;
    };
    const auto idle = [](const TRuns* runs) -> std::optional<double> {
      if (!runs) return std::nullopt;
      std::vector<double> measured = runs->Values(&TRunResult::IdleCpuMilliseconds);
      std::erase_if(measured, [](double ms) { return ms < 0; });
      return Median(std::move(measured));
    };
    const auto subjectPrivate = memory(subject, &TRunResult::PeakPrivateBytes);
    const auto floorPrivate = memory(floor, &TRunResult::PeakPrivateBytes);
    std::string memoryCell =
        Cell(subjectPrivate, "%.1f", kMiB) + ", " + Cell(floorPrivate, "%.1f", kMiB);
    std::optional<double> extra;
    if (subjectPrivate && floorPrivate) {
      extra = *subjectPrivate - *floorPrivate;
      memoryCell += Printf(" (%+.1f)", *extra / kMiB);
    }
    const std::string workingSetCell =
        Cell(memory(subject, &TRunResult::PeakWorkingSetBytes), "%.1f", kMiB) + ", " +
        Cell(memory(floor, &TRunResult::PeakWorkingSetBytes), "%.1f", kMiB);
    const std::string idleCell = Cell(idle(subject), "%.0f") + ", " + Cell(idle(floor), "%.0f") +
                                 ", " + Cell(idle(peer), "%.0f");

    // The targets: time against the floor and the peer, memory, idle time.
    std::vector<std::string> missed;
    const double limit =
        document.Name == setup.CutShortDocument ? setup.CutShortTimeLimit : setup.TimeLimit;
    if (!versusFloor) {
      missed.push_back("no time pair with the floor");
    } else if (versusFloor->Median > limit) {
      missed.push_back(Printf("time %.2f × floor > %.2f", versusFloor->Median, limit));
    }
    const auto subjectTime =
        subject ? Median(subject->Values(&TRunResult::Milliseconds)) : std::nullopt;
    const auto peerTime = peer ? Median(peer->Values(&TRunResult::Milliseconds)) : std::nullopt;
    if (subjectTime && peerTime && *subjectTime >= *peerTime) missed.push_back("not below peer");
    if (extra && *extra > setup.MemoryAllowanceBytes)
      missed.push_back(Printf("memory %+.1f MB", *extra / kMiB));
    const auto subjectIdle = idle(subject);
    const auto floorIdle = idle(floor);
    if (subjectIdle && floorIdle && *subjectIdle > *floorIdle + setup.IdleResolutionMs)
      missed.push_back(Printf("idle %.0f ms > %.0f ms", *subjectIdle, *floorIdle));
    std::string targets = "met";
    if (!missed.empty()) {
      targets = "missed: ";
      for (size_t i = 0; i < missed.size(); ++i) targets += (i ? "; " : "") + missed[i];
    }

    std::fprintf(markdown, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                 document.Name.c_str(), SizeText(document.Bytes).c_str(),
                 TimeCell(subject, rounds).c_str(), TimeCell(floor, rounds).c_str(),
                 TimeCell(peer, rounds).c_str(), RatioCell(versusFloor).c_str(),
                 RatioCell(versusPeer).c_str(), memoryCell.c_str(), workingSetCell.c_str(),
                 idleCell.c_str(), targets.c_str());
    if (plotData) {
      const auto seconds = [](const TRuns* runs) -> std::string {
        const auto m = runs ? Median(runs->Values(&TRunResult::Milliseconds)) : std::nullopt;
        return m ? Printf("%.3f", *m / 1000) : "NaN";
      };
      std::fprintf(plotData, "%d %s %s %s %s\n", index, document.Name.c_str(),
                   seconds(subject).c_str(), seconds(floor).c_str(), seconds(peer).c_str());
    }
    ++index;
  }
  std::fprintf(markdown, R"(
- Time: from the creation of the process until a visible window's rich-edit control answers
  WM_GETTEXTLENGTH with the whole document's length (the %s: with the same non-zero length
  twice, since it reads some documents its own way); for the missing document, until the error
  box shows. Median over the rounds, then the range; the ratios are taken round by round.
- %s: bench/BareRichEditView, what any program showing the same window must do, on the window
  system alone: it initialises OLE, loads common controls 6 (RtfView's manifest) and RICHED20.DLL,
  creates a hidden owner window, the window with RtfView's frame and icons, the 33-pixel panel with
  its button and a RichEdit 2.0 child with RtfView's editor styles, size and font, turns word wrap
  off, raises the text limit, streams the file in with one EM_STREAMIN in the format it is told
  (SF_RTF, or SF_TEXT | SF_UNICODE decoded with MultiByteToWideChar a chunk at a time) and shows
  the window with the focus on the button.
  For %s it streams the same bytes as plain text, so that row compares RtfView with loading the
  same bytes as plain text (target %.2f×).
- Peak private memory: the highest private figure of the process, sampled every 5 ms (under Wine
  PagefileUsage, which is RssAnon + VmSwap of the process; PrivateUsage is 0 and
  PeakPagefileUsage is not a peak there). Peak working set: PeakWorkingSetSize, the kernel's own
  peak (VmHWM), shared libraries included.
- Idle CPU: the processor time of the process's threads (GetThreadTimes) in %s idle seconds
  from half a second after the document shows (the window's first drawing is not idling), in the
  first three measured rounds (the peer: the first); Wine counts it in ticks of 10 ms.
- Targets: time at most %.2f× the %s's (median of the round-by-round ratios) and below the
  %s's median; private memory at most the %s's plus %.0f MB; idle time no more than the %s's
  (one tick of difference allowed).
)",
               setup.Peer.c_str(), setup.Floor.c_str(), setup.CutShortDocument.c_str(),
               setup.CutShortTimeLimit, setup.IdleSeconds.c_str(), setup.TimeLimit,
               setup.Floor.c_str(), setup.Peer.c_str(), setup.Floor.c_str(),
               setup.MemoryAllowanceBytes / kMiB, setup.Floor.c_str());
}

}  // namespace bench
