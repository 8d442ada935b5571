#include "Lane.h"

#include "Campaign.h"
#include "Findings.h"
#include "Folders.h"

namespace campaign {

bool IsFailureOfRtfView(TFindingClass finding) {
  return finding == TFindingClass::Crash || finding == TFindingClass::Hang ||
         finding == TFindingClass::Heap;
}

TLane::TLane(const TLaneSettings& settings, const std::wstring& directory)
    : settings_(settings),
      view_(settings.programHost, Made(directory + L"\\view")),
      engine_(settings.engineHost, Made(directory + L"\\engine")),
      programDirectory_(directory + L"\\program") {}

TShown TLane::Run(THostProcess& host, const wchar_t* name, const std::string& document) {
  TShown shown;
  if (!host.PlaceDocument(name, document)) {
    shown.report.detail = "the document could not be written";
    return shown;
  }
  shown.report = host.Load(settings_.deadline);
  if (shown.report.kind != THostReport::TKind::Loaded || !shown.report.heapValid) return shown;
  const std::string text = ReadFileIn(host.WorkDirectory(), kShownTextFile);
  shown.text.assign(reinterpret_cast<const wchar_t*>(text.data()), text.size() / sizeof(wchar_t));
  if (ShownAsRtf(shown.report)) {
    const THostReport written = host.StreamOut(settings_.deadline);
    if (written.kind != THostReport::TKind::Loaded) {
      shown.writerFailure = KindOf(written, false);
      return shown;  // the host is gone, and the window with it
    }
    shown.rtf = ReadFileIn(host.WorkDirectory(), kShownRtfFile);
  }
  // Destroying the window is part of the program's life: it happens when the window closes.
  THostReport closed = host.Close(settings_.deadline);
  if (closed.kind != THostReport::TKind::Loaded) {
    closed.detail = "when the window was destroyed";
    shown.report = closed;
  } else if (!closed.heapValid) {
    shown.report.heapValid = false;
  }
  return shown;
}

std::string TLane::SelfTest() {
  std::string problems;
  for (THostProcess* host : {&view_, &engine_}) {
    // RtfView's host makes its form, which loads a document, before it faults.
    (void)host->PlaceDocument(L"RichText.RTF", "{\\rtf1 self-test}");
    const THostReport report = host->SelfTest(settings_.deadline);
    host->Restart();
    if (report.kind != THostReport::TKind::Crashed || report.access != "write" ||
        report.target != 0)
      problems += (host == &view_ ? "RtfView's host: " : "the engine's host: ") +
                  (report.kind == THostReport::TKind::Crashed ? "crash " + DescribeCrash(report)
                                                              : DescribeView(report)) +
                  "; ";
  }
  return problems;
}

TCheck TLane::Check(const std::string& document, bool withProgram, uint64_t number) {
  TCheck check;
  const bool viewFresh = view_.Fresh();
  if (viewFresh) history_.clear();
  const auto start = std::chrono::steady_clock::now();
  check.view = RunView(document);
  check.viewTime = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  history_.push_back(number);
  const bool engineFresh = engine_.Fresh();
  check.engine = RunEngine(document);
  // The engine's host may have been harmed by the documents before this one.
  if (!Survived(check.engine.report) && !engineFresh) {
    engine_.Restart();
    check.engine = RunEngine(document);
    check.notes += "; engine alone: " + DescribeEngine(check.engine.report);
  }
  check.verdict = Judge(check.view, check.engine);
  for (const TShown* side : {&check.view, &check.engine})
    if (!side->writerFailure.empty())
      check.notes += std::string("; the engine's RTF writer (") +
                     (side == &check.view ? "RtfView's" : "bare") +
                     " side): " + side->writerFailure;
  if (check.verdict.finding == TFindingClass::Refused)
    check.notes += "; " + SignatureOf(check, document);
  const bool failed = IsFailureOfRtfView(check.verdict.finding);
  const bool mended = check.verdict.finding == TFindingClass::Mended;
  bool repeatedAlone = true;
  std::string before;  // the documents that RtfView's host had loaded before this one
  for (size_t i = 0; i + 1 < history_.size(); ++i) {
    before += i == 0 ? ' ' : ',';
    before += std::to_string(history_[i]);
  }
  if (failed && !viewFresh) {
    view_.Restart();
    const TShown alone = RunView(document);
    history_.assign(1, number);
    check.notes += "; alone: " + DescribeView(alone.report);
    repeatedAlone = IsFailureOfRtfView(Judge(alone, check.engine).finding);
  }
  if ((failed || mended || withProgram) && !settings_.program.empty()) {
    check.programRan = true;
    check.program =
        RunProgramOn(settings_.program, programDirectory_, document, settings_.deadline);
    check.notes += "; real program: " + Describe(check.program);
  }
  const bool programFailed =
      check.programRan && (check.program.kind == TProgramOutcome::TKind::Crashed ||
                           check.program.kind == TProgramOutcome::TKind::Hung);
  if (programFailed && (failed || mended)) {
    // The real program has the last word: some of the engine's failures (its recursion through
    // tables among them) come and go with what the process did before, and a heap that the host
    // found damaged is a crash where the program crashes on it.
    check.verdict.finding = check.program.kind == TProgramOutcome::TKind::Hung
                                ? TFindingClass::Hang
                                : TFindingClass::Crash;
  } else if (failed && !repeatedAlone) {
    // The failure needs the documents before it: one of them left the process damaged without
    // showing it.
    check.verdict.finding = TFindingClass::Carried;
    check.notes += "; after documents" + before;
  }
  // The host is worth only what it shows of the program.
  if (check.programRan && check.program.kind == TProgramOutcome::TKind::Shown &&
      Survived(check.view.report) && check.program.text != check.view.text)
    check.verdict = {TFindingClass::Broken,
                     "the real program showed " + std::to_string(check.program.text.size()) +
                         " characters, its host " + std::to_string(check.view.text.size()) + "; " +
                         check.verdict.reason};
  return check;
}

}  // namespace campaign
