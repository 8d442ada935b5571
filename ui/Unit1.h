// The program's unit: its main window and its editor.
#pragma once

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

// The rich edit with one behaviour of its own: a context-menu request is handed on only when
// it arises inside the client area. Requests over the border, the scroll bars or the square
// between them are answered with 0 and go no further: no menu, no change of focus.
class TplRichEdit : public vcl::TRichEdit {
  VCL_CLASS(TplRichEdit)
 public:
  using vcl::TRichEdit::TRichEdit;

 private:
  void WMContextMenu(vcl::TMessage& Message);
};

// The main window: a thin panel with a button across the top (from the stored layout), and
// the editor below it, made and filled by FormCreate.
class TForm1 : public vcl::TForm {
  VCL_CLASS(TForm1)
 public:
  using vcl::TForm::TForm;

  vcl::TPanel* Panel1 = nullptr;
  vcl::TButton* Button1 = nullptr;
  void FormCreate(vcl::TObject* Sender);

 private:
  TplRichEdit* plRichEdit1 = nullptr;
};

extern TForm1* Form1;
