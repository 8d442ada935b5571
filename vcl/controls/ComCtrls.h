// The rich edit: a memo made from the RichEdit 2.0 control, whose lines load a document as RTF
// or, when the control rejects that, as plain text.
#pragma once

#include <memory>
#include <string>

#include "RichEditStreamIn.h"
#include "StdCtrls.h"

namespace vcl {

class TCustomRichEdit : public TCustomMemo {
  VCL_CLASS(TCustomRichEdit)
 public:
  explicit TCustomRichEdit(TComponent* owner);
  ~TCustomRichEdit() override;

  [[nodiscard]] bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool value) { ChangeStyle(hideScrollBars_, value); }
  // Whether documents load as plain text only, without trying RTF first.
  [[nodiscard]] bool PlainText() const { return plainText_; }
  void SetPlainText(bool value) { plainText_ = value; }

  TStrings& Lines() override;

  // Empties the control. A large content is slow for the engine to replace, so the window is
  // made anew instead, which is fast whatever it held.
  void DiscardContent();

 protected:
  void CreateParams(TCreateParams& params) override;
  void HandleCreated() override;
  // EM_LIMITTEXT stops at 64,000 characters in a rich edit; its own message does not.
  void ApplyMaxLength() override;
  void SaveContent() override;
  void RestoreContent() override;

 private:
  class TRichEditStrings;

  std::unique_ptr<TRichEditStrings> lines_;
  bool hideScrollBars_ = true;
  bool plainText_ = false;
  std::string savedContent_;  // RTF carried across a re-creation of the window
};

class TRichEdit : public TCustomRichEdit {
  VCL_CLASS(TRichEdit)
 public:
  using TCustomRichEdit::TCustomRichEdit;
};

// Loads a document into the editor, replacing its content, as its lines' LoadFromStream does:
// as RTF unless the editor is set to plain text, else (or when the RTF pass fails) as plain
// text decoded by its byte-order mark. A document that neither pass loads, or that is too large
// for the engine, raises EOutOfResources and leaves the editor empty. The options are those of
// the passes; the editor's lines use the defaults.
void LoadRichEditDocument(TCustomRichEdit& edit, TStream& stream,
                          const TStreamInOptions& options = {});

}  // namespace vcl
