// One worker of the campaign: a host of RtfView's side and a host of the bare engine, each in
// its own directory, and a directory for runs of the real program. A document goes through
// both hosts; a failure seen in a host that had loaded other documents before is run again
// alone in a fresh one, so that what is reported is what the document alone does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "ProgramRun.h"
#include "Verdict.h"

namespace campaign {

struct TLaneSettings {
  std::wstring ProgramHost;  // RtfCampaignProgramHost.exe
  std::wstring EngineHost;   // RtfCampaignEngineHost.exe
  std::wstring Program;      // RtfView.exe for confirmations; empty for none
  // Above the layout bound (a document that would keep the window busy for more than about 30 s
  // is a failed load), with room for a loaded machine: a load that passes it is a frozen window,
  // not a slow document.
  std::chrono::milliseconds Deadline{60'000};
};

struct TCheck {
  TShown View;
  TShown Engine;
  TVerdict Verdict;
  std::string Notes;  // what the runs alone and the real program added, for the reason line
  std::chrono::milliseconds viewTime{
      0};  // RtfView's host, from the document's hand-over to its report
  bool ProgramRan = false;
  TProgramOutcome Program;
};

class TLane {
 public:
  TLane(const TLaneSettings& settings, const std::wstring& directory);

  // The document through both hosts, a failure of RtfView's side confirmed alone and, when
  // withProgram or on such a failure, through the real program too. The number names the
  // document in the notes of a later failure that needed the documents before it.
  [[nodiscard]] TCheck Check(const std::string& document, bool withProgram, uint64_t number = 0);

  // Both hosts made to fault inside their control (HostProcess::SelfTest): empty when each
  // reported the crash as it should, else what went wrong. A campaign whose hosts cannot see a
  // crash would find none.
  [[nodiscard]] std::string SelfTest();

  [[nodiscard]] unsigned HostStarts() const { return view_.Starts() + engine_.Starts(); }

 private:
  TShown RunView(const std::string& document) { return Run(view_, L"RichText.RTF", document); }
  TShown RunEngine(const std::string& document) { return Run(engine_, L"doc.rtf", document); }
  // Load, then the RTF when the document showed as RTF, then close.
  TShown Run(THostProcess& host, const wchar_t* name, const std::string& document);

  const TLaneSettings& settings_;
  THostProcess view_;
  THostProcess engine_;
  std::wstring programDirectory_;
  std::vector<uint64_t> history_;  // the documents that RtfView's host has loaded since its start
};

// RtfView's failures: a crash, a hang, a damaged heap.
[[nodiscard]] bool IsFailureOfRtfView(TFindingClass finding);

}  // namespace campaign
