#include "ComCtrls.h"

#include <span>
#include <utility>

#include <richedit.h>

#include "Consts.h"
#include "Exceptions.h"
#include "RichEditEngine.h"
#include "RichEditStreamIn.h"
#include "RtfCutShort.h"
#include "RtfGuard.h"
#include "TextEncoding.h"

namespace vcl {

const TClassInfo TCustomRichEdit::ClassInfo{
    .Name = L"TCustomRichEdit",
    .Parent = &TCustomMemo::ClassInfo,
    .Properties = {BoolProperty<&TCustomRichEdit::SetHideScrollBars>(L"HideScrollBars"),
                   BoolProperty<&TCustomRichEdit::SetPlainText>(L"PlainText")}};

const TClassInfo TRichEdit::ClassInfo{.Name = L"TRichEdit",
                                      .Parent = &TCustomRichEdit::ClassInfo,
                                      .Factory = &NewComponent<TRichEdit>};

// The rich edit's lines: loading a document replaces the control's content.
class TCustomRichEdit::TRichEditStrings final : public TStrings {
 public:
  explicit TRichEditStrings(TCustomRichEdit& edit) : edit_(edit) {}
  void LoadFromStream(TStream& stream) override;

 private:
  TCustomRichEdit& edit_;
};

namespace {

// The encoding that the stream's first bytes announce; the stream is left where it was. A read
// that fails here is left to the passes, which then fail and report it.
TByteOrderMark ProbeStream(TStream& stream) {
  const int64_t start = stream.Position();
  uint8_t head[3];
  size_t got = 0;
  try {
    while (got < sizeof head) {
      const size_t n = stream.Read(head + got, sizeof head - got);
      if (n == 0) break;
      got += n;
    }
  } catch (const EReadError&) {
    got = 0;
  }
  stream.Seek(start);
  return ProbeByteOrderMark({head, got});
}

}  // namespace

void TCustomRichEdit::TRichEditStrings::LoadFromStream(TStream& stream) {
  LoadRichEditDocument(edit_, stream);
}

namespace {

// The RTF pass, unless the editor takes plain text only or the engine would reject the document
// anyway, then the plain-text pass unless the RTF pass loaded the document or found it too large.
[[nodiscard]] TStreamInResult RunPasses(TCustomRichEdit& edit, TStream& stream,
                                        const TStreamInOptions& options) {
  try {
    const int64_t start = stream.Position();
    const TByteOrderMark mark = ProbeStream(stream);
    if (!edit.PlainText()) {
      // Every chunk of the RTF pass goes through the guard, so that nothing reaches the engine
      // that it cannot survive. An engine that rejects RTF cut short only after parsing all of
      // it (Wine's) is spared that: such a document goes straight to the plain-text pass, which
      // is where the engine's error would have sent it. An engine that accepts it gets it as
      // RTF.
      const TRtfLimits limits = RtfLimitsForThisEngine();
      const bool rejectedAnyway = limits.RejectsCutShortAfterParsing && IsRtfCutShort(stream);
      if (!rejectedAnyway) {
        const TStreamInResult result =
            StreamInRtf(edit.Handle(), stream, RtfGuardFilter(limits), options);
        // RTF too large for the engine is not shown as text: its markup is larger still.
        if (result != TStreamInResult::Failed) return result;
      }
      // Not RTF, or RTF the engine stopped at: the whole file again, as plain text.
      stream.Seek(start);
      edit.DiscardContent();
    }
    return StreamInPlainText(edit.Handle(), stream, mark.Encoding, options);
  } catch (const EReadError&) {
    return TStreamInResult::Failed;  // the stream could not go back for the second pass
  }
}

}  // namespace

void LoadRichEditDocument(TCustomRichEdit& edit, TStream& stream, const TStreamInOptions& options) {
  TStreamInOptions passOptions = options;
  // One budget for both passes: what a failed RTF pass built is given back to the heap, where
  // the plain-text pass can use it, but the system's free figure may not show that yet.
  if (passOptions.MemoryBudget == 0) passOptions.MemoryBudget = StreamInMemoryBudget();
  // The limit that the editor has without a load (MaxLength's, or the control's own). The RTF
  // pass raises it while it streams, and Wine raises it to the length of plain text streamed
  // past it: it is put back, whichever way the load goes.
  const auto limit = SendMessageW(edit.Handle(), EM_GETLIMITTEXT, 0, 0);
  const TStreamInResult result = RunPasses(edit, stream, passOptions);
  SendMessageW(edit.Handle(), EM_EXLIMITTEXT, 0, limit);
  if (result == TStreamInResult::Loaded) return;
  // A document that did not load leaves nothing of itself behind.
  edit.DiscardContent();
  Raise<EOutOfResources>(consts::SReadError);
}

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TCustomMemo(owner), lines_(std::make_unique<TRichEditStrings>(*this)) {}

TCustomRichEdit::~TCustomRichEdit() = default;

TStrings& TCustomRichEdit::Lines() {
  return *lines_;
}

void TCustomRichEdit::CreateParams(TCreateParams& params) {
  LoadRichEditLibrary();
  TCustomMemo::CreateParams(params);
  params.SystemClass = L"RICHEDIT20W";
  if (!hideScrollBars_) params.Style |= ES_DISABLENOSCROLL;
}

void TCustomRichEdit::HandleCreated() {
  TCustomMemo::HandleCreated();
  // Without word wrap the lines run on to the right: a target line width of 1 with no device
  // turns wrapping off.
  if (!WordWrap()) SendMessageW(Handle(), EM_SETTARGETDEVICE, 0, 1);
}

void TCustomRichEdit::ApplyMaxLength() {
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, MaxLength());
}

void TCustomRichEdit::DiscardContent() {
  if (!HandleAllocated() || GetWindowTextLengthW(Handle()) == 0) return;
  DestroyHandle();
  HandleNeeded();
}

namespace {

// Where the control's content goes out to; a copy that runs out of memory ends there, and says
// so, whatever the control reports.
struct TContentCopy {
  std::string& Data;
  bool Failed = false;
};

DWORD CALLBACK AppendOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* written) {
  auto& copy = *reinterpret_cast<TContentCopy*>(cookie);
  try {
    copy.Data.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
    *written = count;
    return 0;
  } catch (...) {
    copy.Failed = true;
    *written = 0;
    return 1;
  }
}

}  // namespace

// The content goes out as RTF, with its formatting. A copy cut short raises while the window is
// still there, whole.
void TCustomRichEdit::SaveContent() {
  savedContent_.clear();
  if (GetWindowTextLengthW(Handle()) == 0) return;
  TContentCopy copy{savedContent_};
  EDITSTREAM out{reinterpret_cast<DWORD_PTR>(&copy), 0, &AppendOut};
  SendMessageW(Handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&out));
  if (copy.Failed || out.dwError != 0) {
    std::string().swap(savedContent_);
    Raise<EWriteError>(consts::SWriteError);
  }
}

void TCustomRichEdit::RestoreContent() {
  if (savedContent_.empty()) return;
  const std::string content = std::exchange(savedContent_, std::string());
  TBytesStream stream(content.data(), content.size());
  const TStreamInResult result = StreamInRtf(Handle(), stream);
  if (MaxLength() > 0) ApplyMaxLength();
  if (result != TStreamInResult::Loaded) Raise<EReadError>(consts::SReadError);
}

}  // namespace vcl
