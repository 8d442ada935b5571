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
      view_(settings.ProgramHost, Made(directory + L"\\view")),
      engine_(settings.EngineHost, Made(directory + L"\\engine")),
      programDirectory_(directory + L"\\program") {}

TShown TLane::Run(THostProcess& host, const wchar_t* name, const std::string& document) {
  TShown shown;
  if (!host.PlaceDocument(name, document)) {
    shown.Report.Detail = "the document could not be written";
    return shown;
  }
  shown.Report = host.Load(settings_.Deadline);
  if (shown.Report.Kind != THostReport::TKind::Loaded || !shown.Report.HeapValid) return shown;
  const std::string text = ReadFileIn(host.WorkDirectory(), kShownTextFile);
  shown.Text.assign(reinterpret_cast<const wchar_t*>(text.data()), text.size() / sizeof(wchar_t));
  if (ShownAsRtf(shown.Report)) {
    const THostReport written = host.StreamOut(settings_.Deadline);
    if (written.Kind != THostReport::TKind::Loaded) {
      shown.WriterFailure = KindOf(written, false);
      return shown;  // the host is gone, and the window with it
    }
    shown.Rtf = ReadFileIn(host.WorkDirectory(), kShownRtfFile);
  }
  // Destroying the window is part of the program's life: it happens when the window closes.
  THostReport closed = host.Close(settings_.Deadline);
  if (closed.Kind != THostReport::TKind::Loaded) {
    closed.Detail = "when the window was destroyed";
    shown.Report = closed;
  } else if (!closed.HeapValid) {
    shown.Report.HeapValid = false;
  }
  return shown;
}

std::string TLane::SelfTest() {
  std::string problems;
  for (THostProcess* host : {&view_, &engine_}) {
    // RtfView's host makes its form, which loads a document, before it faults.
    (void)host->PlaceDocument(L"RichText.RTF", "{\\rtf1 self-test}");
    const THostReport report = host->SelfTest(settings_.Deadline);
    host->Restart();
    if (report.Kind != THostReport::TKind::Crashed || report.Access != "write" ||
        report.Target != 0)
      problems += (host == &view_ ? "RtfView's host: " : "the engine's host: ") +
                  (report.Kind == THostReport::TKind::Crashed ? "crash " + DescribeCrash(report)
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
  check.View = RunView(document);
  check.viewTime = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  history_.push_back(number);
  const bool engineFresh = engine_.Fresh();
  check.Engine = RunEngine(document);
  // The engine's host may have been harmed by the documents before this one.
  if (!Survived(check.Engine.Report) && !engineFresh) {
    engine_.Restart();
    check.Engine = RunEngine(document);
    check.Notes += "; engine alone: " + DescribeEngine(check.Engine.Report);
  }
  check.Verdict = Judge(check.View, check.Engine);
  for (const TShown* side : {&check.View, &check.Engine})
    if (!side->WriterFailure.empty())
      check.Notes += std::string("; the engine's RTF writer (") +
                     (side == &check.View ? "RtfView's" : "bare") +
                     " side): " + side->WriterFailure;
  if (check.Verdict.Finding == TFindingClass::Refused)
    check.Notes += "; " + SignatureOf(check, document);
  const bool failed = IsFailureOfRtfView(check.Verdict.Finding);
  const bool mended = check.Verdict.Finding == TFindingClass::Mended;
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
    check.Notes += "; alone: " + DescribeView(alone.Report);
    repeatedAlone = IsFailureOfRtfView(Judge(alone, check.Engine).Finding);
  }
  if ((failed || mended || withProgram) && !settings_.Program.empty()) {
    check.ProgramRan = true;
    check.Program =
        RunProgramOn(settings_.Program, programDirectory_, document, settings_.Deadline);
    check.Notes += "; real program: " + Describe(check.Program);
  }
  const bool programFailed =
      check.ProgramRan && (check.Program.Kind == TProgramOutcome::TKind::Crashed ||
                           check.Program.Kind == TProgramOutcome::TKind::Hung);
  if (programFailed && (failed || mended)) {
    // The real program has the last word: some of the engine's failures (its recursion through
    // tables among them) come and go with what the process did before, and a heap that the host
    // found damaged is a crash where the program crashes on it.
    check.Verdict.Finding = check.Program.Kind == TProgramOutcome::TKind::Hung
                                ? TFindingClass::Hang
                                : TFindingClass::Crash;
  } else if (failed && !repeatedAlone) {
    // The failure needs the documents before it: one of them left the process damaged without
    // showing it.
    check.Verdict.Finding = TFindingClass::Carried;
    check.Notes += "; after documents" + before;
  }
  // The host is worth only what it shows of the program.
  if (check.ProgramRan && check.Program.Kind == TProgramOutcome::TKind::Shown &&
      Survived(check.View.Report) && check.Program.Text != check.View.Text)
    check.Verdict = {TFindingClass::Broken,
                     "the real program showed " + std::to_string(check.Program.Text.size()) +
                         " characters, its host " + std::to_string(check.View.Text.size()) + "; " +
                         check.Verdict.Reason};
  return check;
}

}  // namespace campaign
