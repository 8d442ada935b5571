#include "Findings.h"

#include <algorithm>

#include <windows.h>

#include "Campaign.h"
#include "FileTree.h"
#include "Folders.h"
#include "GuardVerdict.h"
#include "HostProcess.h"

namespace campaign {

namespace {

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

std::string Utf16Bytes(const std::wstring& text) {
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

}  // namespace

TFindingLog::TFindingLog(std::wstring folder) : folder_(std::move(folder)) {
  tests::RemoveTree(folder_ + L"\\findings");
  DeleteFileW((folder_ + L"\\findings.tsv").c_str());
  DeleteFileW((folder_ + L"\\signatures.tsv").c_str());
  MakeDirectories(folder_ + L"\\findings");
}

std::string ReasonLine(const TCheck& check, const std::string& how) {
  std::string line = std::string(NameOf(check.Verdict.Finding)) + ": " + check.Verdict.Reason +
                     check.Notes + "; made as " + how;
  std::replace(line.begin(), line.end(), '\t', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

std::string SignatureOf(const TCheck& check, const std::string& document) {
  switch (check.Verdict.Finding) {
    case TFindingClass::Mended:
      return KindOf(check.Engine.Report, false);
    case TFindingClass::Refused: {
      // Which of the guard's limits the document breaks (a refusal of a late chunk can come back
      // from the engine as its own "cut short"); else how the RTF pass was skipped or failed.
      const vcl::TRtfViolation violation = experiments::GuardVerdict(document);
      if (violation != vcl::TRtfViolation::None)
        return std::string("guard: ") + experiments::ViolationName(violation);
      return DescribeView(check.View.Report);
    }
    case TFindingClass::Crash:
    case TFindingClass::Hang:
    case TFindingClass::Heap:
    case TFindingClass::Carried:
      return KindOf(check.View.Report, true);
    default:
      return NameOf(check.Verdict.Finding);
  }
}

void TFindingLog::Record(uint64_t number, const std::string& document, const std::string& how,
                         const TCheck& check) {
  const std::string reason = ReasonLine(check, how);
  const std::wstring folder = Made(folder_ + L"\\findings\\" + Wide(NameOf(check.Verdict.Finding)));
  const std::wstring name = std::to_wstring(number);
  (void)WriteFileIn(folder, (name + L".rtf").c_str(), document);
  (void)WriteFileIn(folder, (name + L".txt").c_str(), reason + "\n");
  // What each side showed, where the two differ in what they show.
  if (check.Verdict.Finding == TFindingClass::Differs ||
      check.Verdict.Finding == TFindingClass::Format) {
    (void)WriteFileIn(folder, (name + L".rtfview.txt").c_str(), Utf16Bytes(check.View.Text));
    (void)WriteFileIn(folder, (name + L".engine.txt").c_str(), Utf16Bytes(check.Engine.Text));
    (void)WriteFileIn(folder, (name + L".rtfview.out.rtf").c_str(), check.View.Rtf);
    (void)WriteFileIn(folder, (name + L".engine.out.rtf").c_str(), check.Engine.Rtf);
  }
  std::lock_guard lock(mutex_);
  entries_.push_back(
      {number, check.Verdict.Finding, SignatureOf(check, document), document.size(), reason});
}

std::map<TFindingClass, uint64_t> TFindingLog::Finish() {
  std::lock_guard lock(mutex_);
  std::sort(entries_.begin(), entries_.end(),
            [](const TEntry& a, const TEntry& b) { return a.Number < b.Number; });
  std::string index;
  std::map<TFindingClass, uint64_t> counts;
  for (const TEntry& e : entries_) {
    index += std::to_string(e.Number) + "\t" + NameOf(e.Finding) + "\t" + e.Reason + "\n";
    ++counts[e.Finding];
  }
  (void)WriteFileIn(folder_, L"findings.tsv", index);
  struct TGroup {
    uint64_t Count = 0;
    uint64_t Smallest = 0;
    size_t Size = SIZE_MAX;
  };
  std::map<std::pair<TFindingClass, std::string>, TGroup> groups;
  for (const TEntry& e : entries_) {
    TGroup& g = groups[{e.Finding, e.Signature}];
    ++g.Count;
    if (e.Size < g.Size) {
      g.Size = e.Size;
      g.Smallest = e.Number;
    }
  }
  std::string table;
  for (const auto& [key, g] : groups)
    table += std::string(NameOf(key.first)) + "\t" + key.second + "\t" + std::to_string(g.Count) +
             "\t" + std::to_string(g.Smallest) + "\t" + std::to_string(g.Size) + "\n";
  (void)WriteFileIn(folder_, L"signatures.tsv", table);
  return counts;
}

}  // namespace campaign
