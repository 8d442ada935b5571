#include "Verdict.h"

#include <windows.h>

namespace campaign {

namespace {

// What the engine's own errors mean, as measured under Wine: the first chunk does not begin as
// RTF does (-16); the RTF is cut short, or holds a NUL byte (0x80070026).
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
// (vcl/richedit/RichEditStreamIn.cpp) or the engine's own.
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
  switch (r.Kind) {
    case THostReport::TKind::Crashed:
      return "crash " + DescribeCrash(r) + (r.Detail.empty() ? "" : " " + r.Detail);
    case THostReport::TKind::Hung:
      return "hang" + (r.Detail.empty() ? "" : " " + r.Detail);
    case THostReport::TKind::Broken:
      return "broken: " + r.Detail;
    case THostReport::TKind::Loaded:
      break;
  }
  return r.HeapValid ? "" : "heap damaged";
}

}  // namespace

const char* NameOf(TFindingClass finding) {
  static const char* const kNames[kFindingClassCount] = {
      "none",    "crash",   "hang",   "heap",     "carried", "mended",
      "refused", "differs", "format", "accepted", "broken"};
  return kNames[static_cast<int>(finding)];
}

bool Survived(const THostReport& r) {
  return r.Kind == THostReport::TKind::Loaded && r.HeapValid;
}

bool ShownAsRtf(const THostReport& r) {
  return r.Kind == THostReport::TKind::Loaded && !r.Streams.empty() && r.Streams.back().Rtf &&
         r.Streams.back().Error == 0;
}

std::string DescribeView(const THostReport& r) {
  if (const std::string end = DescribeEnd(r); !end.empty()) return end;
  if (ShownAsRtf(r)) return "rtf";
  if (r.Streams.empty()) return "nothing loaded";
  if (r.Streams.back().Rtf) return "rtf pass failed without a plain pass";
  std::string why =
      r.Streams.front().Rtf ? PassError(r.Streams.front().Error) : "cut short, no RTF pass";
  if (r.Streams.back().Error != 0) why += ", plain pass failed";
  return "plain: " + why;
}

std::string DescribeEngine(const THostReport& r) {
  if (const std::string end = DescribeEnd(r); !end.empty()) return end;
  if (ShownAsRtf(r)) return "rtf";
  return "rejected: " +
         (r.Streams.empty() ? std::string("no stream") : EngineError(r.Streams.back().Error));
}

TVerdict Judge(const TShown& view, const TShown& engine) {
  const std::string both =
      "RtfView " + DescribeView(view.Report) + "; engine " + DescribeEngine(engine.Report);
  switch (view.Report.Kind) {
    case THostReport::TKind::Crashed:
      return {TFindingClass::Crash, both};
    case THostReport::TKind::Hung:
      return {TFindingClass::Hang, both};
    case THostReport::TKind::Broken:
      return {TFindingClass::Broken, both};
    case THostReport::TKind::Loaded:
      break;
  }
  if (!view.Report.HeapValid) return {TFindingClass::Heap, both};
  if (engine.Report.Kind == THostReport::TKind::Broken) return {TFindingClass::Broken, both};
  const bool viewRtf = ShownAsRtf(view.Report);
  if (!Survived(engine.Report))
    return {viewRtf ? TFindingClass::Mended : TFindingClass::None, both};
  const bool engineRtf = ShownAsRtf(engine.Report);
  // The same text both ways is no difference a reader could see: an empty document, say, which
  // the engine takes for RTF or not depending on what it read before in the same process.
  if (engineRtf && !viewRtf)
    return {view.Text == engine.Text ? TFindingClass::None : TFindingClass::Refused, both};
  if (!engineRtf && viewRtf)
    return {view.Text == engine.Text ? TFindingClass::None : TFindingClass::Accepted, both};
  if (!engineRtf) return {TFindingClass::None, both};
  if (view.Text != engine.Text)
    return {TFindingClass::Differs, both + "; text of " + std::to_string(view.Text.size()) +
                                        " characters against " +
                                        std::to_string(engine.Text.size())};
  if (view.WriterFailure.empty() && engine.WriterFailure.empty() && view.Rtf != engine.Rtf)
    return {TFindingClass::Format, both + "; RTF out of " + std::to_string(view.Rtf.size()) +
                                       " bytes against " + std::to_string(engine.Rtf.size())};
  return {TFindingClass::None, both};
}

}  // namespace campaign
