// The campaign's record: each finding as a document and a one-line reason, in a folder per
// class, so that each can become a row of a test; an index of them all; and the tallies.
//   <out>/findings/<class>/<number>.rtf   the document
//   <out>/findings/<class>/<number>.txt   "<class>: <reason>; made as <seed and operations>"
//   <out>/findings.tsv                     number, class, reason: every finding, by number
//   <out>/signatures.tsv                   class, signature, count, the smallest document: the
//                                          findings grouped by how they end, for reducing
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Lane.h"
#include "Verdict.h"

namespace campaign {

class TFindingLog {
 public:
  // Clears what an earlier run left in the folder.
  explicit TFindingLog(std::wstring folder);

  void Record(uint64_t number, const std::string& document, const std::string& how,
              const TCheck& check);
  // Writes findings.tsv; returns how many findings there were of each class.
  std::map<TFindingClass, uint64_t> Finish();

 private:
  struct TEntry {
    uint64_t Number;
    TFindingClass Finding;
    std::string Signature;
    size_t Size;
    std::string Reason;
  };
  std::wstring folder_;
  std::mutex mutex_;
  std::vector<TEntry> entries_;
};

// How a finding ends, without addresses: "crash C0000005 read in riched20.dll", "refused:
// name too long".
[[nodiscard]] std::string SignatureOf(const TCheck& check, const std::string& document);

// The line that a finding's .txt file holds.
[[nodiscard]] std::string ReasonLine(const TCheck& check, const std::string& how);

}  // namespace campaign
