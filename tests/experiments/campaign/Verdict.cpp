#include "Verdict.h"

#include <windows.h>

namespace campaign {

namespace {

// What the engine's own errors mean, as measured under Wine (WINE.md).
constexpr int32_t kNotRtf = -16;
constexpr int32_t kCutShortOrNul = static_cast<int32_t>(0x80070026);

std::string EngineError(int32_t error) {
  switch (error) {
    case kNotRtf:
      return "not RTF (-16)";
    case kCutShortOrNul:
      return "cut short or NUL (0x80070026)";
    default:
      return "error " + std::to_string(error);
  }
}

// Why RtfView's RTF pass failed, from the error its stream callback gave the control
// (vcl/RichEditStreamIn.cpp) or the engine's own.
std::string PassError(int32_t error) {
  switch (error) {
    case ERROR_INVALID_DATA:
      return "refused by the guard";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "over the memory budget";
    case ERROR_READ_FAULT:
      return "read error";
    default:
      return "engine " + EngineError(error);
  }
}

std::string DescribeEnd(const THostReport& r) {
  switch (r.kind) {
    case THostReport::TKind::Crashed:
      return "crash " + DescribeCrash(r) + (r.detail.empty() ? "" : " " + r.detail);
    case THostReport::TKind::Hung:
      return "hang" + (r.detail.empty() ? "" : " " + r.detail);
    case THostReport::TKind::Broken:
      return "broken: " + r.detail;
    case THostReport::TKind::Loaded:
      break;
  }
  return r.heapValid ? "" : "heap damaged";
}

}  // namespace

const char* NameOf(TFindingClass finding) {
  static const char* const kNames[kFindingClassCount] = {
      "none",    "crash",   "hang",   "heap",     "carried", "mended",
      "refused", "differs", "format", "accepted", "broken"};
  return kNames[static_cast<int>(finding)];
}

bool Survived(const THostReport& r) {
  return r.kind == THostReport::TKind::Loaded && r.heapValid;
}

bool ShownAsRtf(const THostReport& r) {
  return r.kind == THostReport::TKind::Loaded && !r.streams.empty() && r.streams.back().rtf &&
         r.streams.back().error == 0;
}

std::string DescribeView(const THostReport& r) {
  if (const std::string end = DescribeEnd(r); !end.empty()) return end;
  if (ShownAsRtf(r)) return "rtf";
  if (r.streams.empty()) return "nothing loaded";
  if (r.streams.back().rtf) return "rtf pass failed without a plain pass";
  std::string why =
      r.streams.front().rtf ? PassError(r.streams.front().error) : "cut short, no RTF pass";
  if (r.streams.back().error != 0) why += ", plain pass failed";
  return "plain: " + why;
}

std::string DescribeEngine(const THostReport& r) {
  if (const std::string end = DescribeEnd(r); !end.empty()) return end;
  if (ShownAsRtf(r)) return "rtf";
  return "rejected: " +
         (r.streams.empty() ? std::string("no stream") : EngineError(r.streams.back().error));
}

TVerdict Judge(const TShown& view, const TShown& engine) {
  const std::string both =
      "RtfView " + DescribeView(view.report) + "; engine " + DescribeEngine(engine.report);
  switch (view.report.kind) {
    case THostReport::TKind::Crashed:
      return {TFindingClass::Crash, both};
    case THostReport::TKind::Hung:
      return {TFindingClass::Hang, both};
    case THostReport::TKind::Broken:
      return {TFindingClass::Broken, both};
    case THostReport::TKind::Loaded:
      break;
  }
  if (!view.report.heapValid) return {TFindingClass::Heap, both};
  if (engine.report.kind == THostReport::TKind::Broken) return {TFindingClass::Broken, both};
  const bool viewRtf = ShownAsRtf(view.report);
  if (!Survived(engine.report))
    return {viewRtf ? TFindingClass::Mended : TFindingClass::None, both};
  const bool engineRtf = ShownAsRtf(engine.report);
  // The same text both ways is no difference a reader could see: an empty document, say, which
  // the engine takes for RTF or not depending on what it read before in the same process.
  if (engineRtf && !viewRtf)
    return {view.text == engine.text ? TFindingClass::None : TFindingClass::Refused, both};
  if (!engineRtf && viewRtf)
    return {view.text == engine.text ? TFindingClass::None : TFindingClass::Accepted, both};
  if (!engineRtf) return {TFindingClass::None, both};
  if (view.text != engine.text)
    return {TFindingClass::Differs, both + "; text of " + std::to_string(view.text.size()) +
                                        " characters against " +
                                        std::to_string(engine.text.size())};
  if (view.writerFailure.empty() && engine.writerFailure.empty() && view.rtf != engine.rtf)
    return {TFindingClass::Format, both + "; RTF out of " + std::to_string(view.rtf.size()) +
                                       " bytes against " + std::to_string(engine.rtf.size())};
  return {TFindingClass::None, both};
}

}  // namespace campaign
