// The verdict on one document: RtfView's side against the bare engine's, as their hosts
// reported them. RtfView must never crash or hang; where the bare engine survives a document,
// RtfView must show what the program would show with the engine alone: the engine's RTF when
// the engine accepts it, else the plain text.
#pragma once

#include <cstdint>
#include <string>

#include "HostReport.h"

namespace campaign {

// What one side showed, read back from its host's files.
struct TShown {
  THostReport Report;  // the load's, or the close's when destroying the window failed
  std::wstring Text;
  std::string Rtf;
  // How the engine's RTF writer ended when it failed on the loaded control (the program never
  // calls it, so this is no failure of RtfView's); empty when it wrote, or was not asked.
  std::string WriterFailure;
};

enum class TFindingClass : uint8_t {
  None,
  Crash,     // RtfView's side crashed
  Hang,      // RtfView's side missed the deadline
  Heap,      // RtfView's side finished, but a heap of its process is damaged
  Carried,   // RtfView's side failed only after other documents: one of them harmed it unseen
  Mended,    // RtfView shows as RTF, in the guard's form, a document that the bare engine
             // does not survive
  Refused,   // the bare engine shows the document as RTF, RtfView shows plain text
  Differs,   // both show RTF, with different text
  Format,    // both show RTF with the same text, but the control's RTF differs
  Accepted,  // the bare engine rejects the document, RtfView shows it as RTF
  Broken,    // a host could not do its work: the tool is at fault, not the program
};
inline constexpr int kFindingClassCount = 11;

[[nodiscard]] const char* NameOf(TFindingClass finding);

// "rtf", or "plain: <why>", or the crash or hang; for the tallies and the finding's reason.
[[nodiscard]] std::string DescribeView(const THostReport& report);
// "rtf", "rejected: <error>", or the crash or hang.
[[nodiscard]] std::string DescribeEngine(const THostReport& report);

// Whether the bare engine came through the load: it reported, with its heap intact.
[[nodiscard]] bool Survived(const THostReport& report);
// Whether a load ended with the document shown as RTF.
[[nodiscard]] bool ShownAsRtf(const THostReport& report);

struct TVerdict {
  TFindingClass Finding = TFindingClass::None;
  std::string Reason;  // one line
};

[[nodiscard]] TVerdict Judge(const TShown& view, const TShown& engine);

}  // namespace campaign
