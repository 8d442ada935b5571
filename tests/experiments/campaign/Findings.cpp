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
  std::string line = std::string(NameOf(check.verdict.finding)) + ": " + check.verdict.reason +
                     check.notes + "; made as " + how;
  std::replace(line.begin(), line.end(), '\t', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

std::string SignatureOf(const TCheck& check, const std::string& document) {
  switch (check.verdict.finding) {
    case TFindingClass::Mended:
      return KindOf(check.engine.report, false);
    case TFindingClass::Refused: {
      // Which of the guard's limits the document breaks (a refusal of a late chunk can come back
      // from the engine as its own "cut short"); else how the RTF pass was skipped or failed.
      const vcl::TRtfViolation violation = experiments::GuardVerdict(document);
      if (violation != vcl::TRtfViolation::None)
        return std::string("guard: ") + experiments::ViolationName(violation);
      return DescribeView(check.view.report);
    }
    case TFindingClass::Crash:
    case TFindingClass::Hang:
    case TFindingClass::Heap:
    case TFindingClass::Carried:
      return KindOf(check.view.report, true);
    default:
      return NameOf(check.verdict.finding);
  }
}

void TFindingLog::Record(uint64_t number, const std::string& document, const std::string& how,
                         const TCheck& check) {
  const std::string reason = ReasonLine(check, how);
  const std::wstring folder = Made(folder_ + L"\\findings\\" + Wide(NameOf(check.verdict.finding)));
  const std::wstring name = std::to_wstring(number);
  (void)WriteFileIn(folder, (name + L".rtf").c_str(), document);
  (void)WriteFileIn(folder, (name + L".txt").c_str(), reason + "\n");
  // What each side showed, where the two differ in what they show.
  if (check.verdict.finding == TFindingClass::Differs ||
      check.verdict.finding == TFindingClass::Format) {
    (void)WriteFileIn(folder, (name + L".rtfview.txt").c_str(), Utf16Bytes(check.view.text));
    (void)WriteFileIn(folder, (name + L".engine.txt").c_str(), Utf16Bytes(check.engine.text));
    (void)WriteFileIn(folder, (name + L".rtfview.out.rtf").c_str(), check.view.rtf);
    (void)WriteFileIn(folder, (name + L".engine.out.rtf").c_str(), check.engine.rtf);
  }
  std::lock_guard lock(mutex_);
  entries_.push_back(
      {number, check.verdict.finding, SignatureOf(check, document), document.size(), reason});
}

std::map<TFindingClass, uint64_t> TFindingLog::Finish() {
  std::lock_guard lock(mutex_);
  std::sort(entries_.begin(), entries_.end(),
            [](const TEntry& a, const TEntry& b) { return a.number < b.number; });
  std::string index;
  std::map<TFindingClass, uint64_t> counts;
  for (const TEntry& e : entries_) {
    index += std::to_string(e.number) + "\t" + NameOf(e.finding) + "\t" + e.reason + "\n";
    ++counts[e.finding];
  }
  (void)WriteFileIn(folder_, L"findings.tsv", index);
  struct TGroup {
    uint64_t count = 0;
    uint64_t smallest = 0;
    size_t size = SIZE_MAX;
  };
  std::map<std::pair<TFindingClass, std::string>, TGroup> groups;
  for (const TEntry& e : entries_) {
    TGroup& g = groups[{e.finding, e.signature}];
    ++g.count;
    if (e.size < g.size) {
      g.size = e.size;
      g.smallest = e.number;
    }
  }
  std::string table;
  for (const auto& [key, g] : groups)
    table += std::string(NameOf(key.first)) + "\t" + key.second + "\t" + std::to_string(g.count) +
             "\t" + std::to_string(g.smallest) + "\t" + std::to_string(g.size) + "\n";
  (void)WriteFileIn(folder_, L"signatures.tsv", table);
  return counts;
}

}  // namespace campaign
