#include "Unit1.h"

#include "ClientHitTest.h"
#include "EditorSetup.h"

TForm1* Form1 = nullptr;

const vcl::TClassInfo TplRichEdit::ClassInfo{
    .Name = L"TplRichEdit",
    .Parent = &vcl::TRichEdit::ClassInfo,
    .Messages = {vcl::On<WM_CONTEXTMENU, &TplRichEdit::WMContextMenu>()}};

const vcl::TClassInfo TForm1::ClassInfo{
    .Name = L"TForm1",
    .Parent = &vcl::TForm::ClassInfo,
    .Fields = {vcl::Field<&TForm1::Panel1>(L"Panel1"), vcl::Field<&TForm1::Button1>(L"Button1")},
    .Methods = {vcl::Published<&TForm1::FormCreate>(L"FormCreate")}};

void TplRichEdit::WMContextMenu(vcl::TMessage& Message) {
  if (IsInsideClientArea(Message.LParam, ClientOrigin(), ClientRect()))
    TRichEdit::WMContextMenu(Message);
  else
    Message.Result = 0;
}

void TForm1::FormCreate(vcl::TObject* /*Sender*/) {
  plRichEdit1 = new TplRichEdit(this);
  SetUpEditor(*plRichEdit1, *this);
  plRichEdit1->Lines().LoadFromFile(L"RichText.RTF");
}
