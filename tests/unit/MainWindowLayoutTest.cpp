// The main window's stored layout (resources/Form1.layout, a copy of which lies in the tests'
// folder), read as the program reads it: compiled to the binary stream, decoded and applied to
// the program's own TForm1. What the form, the panel and the button then hold is held against the
// settings that the window relies on, property by property; the editor is not stored there.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ComponentBuilder.h"
#include "LayoutStream.h"
#include "LayoutText.h"
#include "TestFolder.h"
#include "Unicode.h"
#include "Unit1.h"

namespace {

// A setting as the component holds it, shown as text so that every row compares the same way.
struct TSetting {
  const char* Name;
  std::function<std::string()> Got;
  std::string Expected;
};

std::string Text(const std::wstring& text) {
  return '"' + vcl::ToUtf8(text) + '"';
}
std::string Bounds(const vcl::TControl& control) {
  return std::to_string(control.Left()) + ", " + std::to_string(control.Top()) + ", " +
         std::to_string(control.Width()) + " x " + std::to_string(control.Height());
}

// The form, its components created and its properties assigned from the stored layout.
class MainWindowLayout : public testing::Test {
 protected:
  void SetUp() override {
    std::ifstream file(std::filesystem::path(tests::FolderFile(RTFVIEW_FORM1_LAYOUT)),
                       std::ios::binary);
    ASSERT_TRUE(file) << "cannot open " << RTFVIEW_FORM1_LAYOUT << " in the tests' folder";
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The form starts from settings unlike each stored one, so that a row holds only when the
    // layout assigns its value, not when a default happens to be the same.
    form_.Font().SetCharset(SYMBOL_CHARSET);
    form_.Font().SetColor(vcl::clBlack);
    form_.Font().SetHeight(-20);
    form_.Font().SetName(L"Courier New");
    form_.Font().SetStyle(1 << vcl::fsBold);
    form_.SetColor(vcl::clWhite);
    form_.SetOldCreateOrder(true);
    vcl::ApplyLayout(form_, vcl::ReadLayout(vcl::WriteLayout(layoutc::ParseLayoutText(text))));
  }

  void Expect(const char* component, std::initializer_list<TSetting> settings) {
    for (const TSetting& s : settings) EXPECT_EQ(s.Got(), s.Expected) << component << "." << s.Name;
  }

  TForm1 form_{nullptr};
};

TEST_F(MainWindowLayout, GivesTheFormItsStoredSettings) {
  TForm1& f = form_;
  const vcl::TPublishedMethod* formCreate = TForm1::ClassInfo.FindMethod(L"FormCreate");
  ASSERT_NE(formCreate, nullptr);
  Expect(
      "Form1",
      {
          {"Name", [&] { return Text(f.Name()); }, "\"Form1\""},
          {"Left, Top", [&] { return std::to_string(f.Left()) + ", " + std::to_string(f.Top()); },
           "368, 168"},
          {"HorzScrollBar.Visible", [&] { return std::to_string(f.HorzScrollBar().Visible()); },
           "0"},
          {"VertScrollBar.Visible", [&] { return std::to_string(f.VertScrollBar().Visible()); },
           "0"},
          {"BorderIcons: the system menu alone", [&] { return std::to_string(f.BorderIcons()); },
           std::to_string(1 << vcl::biSystemMenu)},
          {"Caption", [&] { return Text(f.Caption()); }, "\"Form1\""},
          {"ClientWidth x ClientHeight",
           [&] {
             return std::to_string(f.ClientWidth()) + " x " + std::to_string(f.ClientHeight());
           },
           "484 x 375"},
          {"Color", [&] { return std::to_string(f.Color()); }, std::to_string(vcl::clBtnFace)},
          {"Font.Charset", [&] { return std::to_string(f.Font().Charset()); },
           std::to_string(DEFAULT_CHARSET)},
          {"Font.Color", [&] { return std::to_string(f.Font().Color()); },
           std::to_string(vcl::clWindowText)},
          {"Font.Height", [&] { return std::to_string(f.Font().Height()); }, "-11"},
          {"Font.Name", [&] { return Text(f.Font().Name()); }, "\"Tahoma\""},
          {"Font.Style", [&] { return std::to_string(f.Font().Style()); }, "0"},
          {"OldCreateOrder", [&] { return std::to_string(f.OldCreateOrder()); }, "0"},
          {"Position", [&] { return std::to_string(static_cast<int>(f.Position())); },
           std::to_string(static_cast<int>(vcl::TPosition::poMainFormCenter))},
          {"Scaled", [&] { return std::to_string(f.Scaled()); }, "0"},
          {"OnCreate: FormCreate of the form",
           [&] {
             return std::to_string(f.OnCreate.Data == &f && f.OnCreate.Code == formCreate->Code);
           },
           "1"},
          // Not stored: the defaults that the window relies on.
          {"BorderStyle", [&] { return std::to_string(static_cast<int>(f.BorderStyle())); },
           std::to_string(static_cast<int>(vcl::TFormBorderStyle::bsSizeable))},
          {"WindowState", [&] { return std::to_string(static_cast<int>(f.WindowState())); },
           std::to_string(static_cast<int>(vcl::TWindowState::wsNormal))},
          {"Visible", [&] { return std::to_string(f.Visible()); }, "0"},
          {"components it owns", [&] { return std::to_string(f.ComponentCount()); }, "2"},
      });
}

TEST_F(MainWindowLayout, GivesThePanelAndTheButtonTheirStoredSettings) {
  ASSERT_NE(form_.Panel1, nullptr) << "the published field Panel1";
  ASSERT_NE(form_.Button1, nullptr) << "the published field Button1";
  vcl::TPanel& panel = *form_.Panel1;
  vcl::TButton& button = *form_.Button1;
  Expect(
      "Panel1",
      {
          {"Name", [&] { return Text(panel.Name()); }, "\"Panel1\""},
          {"Parent: the form", [&] { return std::to_string(panel.Parent() == &form_); }, "1"},
          {"bounds", [&] { return Bounds(panel); }, "0, 0, 484 x 33"},
          {"Align", [&] { return std::to_string(static_cast<int>(panel.Align())); },
           std::to_string(static_cast<int>(vcl::TAlign::alTop))},
          {"BevelOuter", [&] { return std::to_string(static_cast<int>(panel.BevelOuter())); },
           std::to_string(static_cast<int>(vcl::TBevelCut::bvNone))},
          {"TabOrder", [&] { return std::to_string(panel.TabOrder()); }, "0"},
          // Not stored: no text of its own (the name is not copied), no tab stop, the form's
          // colour and font.
          {"Caption", [&] { return Text(panel.Caption()); }, "\"\""},
          {"TabStop", [&] { return std::to_string(panel.TabStop()); }, "0"},
          {"Color", [&] { return std::to_string(panel.Color()); }, std::to_string(vcl::clBtnFace)},
          {"Font.Name, Font.Height",
           [&] { return Text(panel.Font().Name()) + " " + std::to_string(panel.Font().Height()); },
           "\"Tahoma\" -11"},
      });
  Expect("Button1",
         {
             {"Name", [&] { return Text(button.Name()); }, "\"Button1\""},
             {"Parent: the panel", [&] { return std::to_string(button.Parent() == &panel); }, "1"},
             {"bounds", [&] { return Bounds(button); }, "8, 4, 75 x 25"},
             {"Caption", [&] { return Text(button.Caption()); }, "\"Button1\""},
             {"TabOrder", [&] { return std::to_string(button.TabOrder()); }, "0"},
             // Not stored: a tab stop, and the form's font.
             {"TabStop", [&] { return std::to_string(button.TabStop()); }, "1"},
             {"Font.Name, Font.Height",
              [&] {
                return Text(button.Font().Name()) + " " + std::to_string(button.Font().Height());
              },
              "\"Tahoma\" -11"},
         });
}

}  // namespace
