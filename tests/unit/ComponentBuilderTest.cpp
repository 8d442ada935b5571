// Applying a decoded layout to a form: the stored properties reach the components, fields and
// events are bound by name, and a layout that names what does not exist (a class, a property, a
// value, a method) or puts a component where it cannot go is refused with EInvalidLayout, whose
// message says what was wrong.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ComponentBuilder.h"
#include "Exceptions.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Unicode.h"

namespace {

using vcl::TLayoutNode;
using vcl::TLayoutProperty;
using vcl::TLayoutValue;

// A form with one published field and one published method, as a program's main window has.
class TLayoutRoot : public vcl::TForm {
  VCL_CLASS(TLayoutRoot)
 public:
  using TForm::TForm;
  vcl::TPanel* Panel1 = nullptr;
  int Created = 0;
  void FormCreate(vcl::TObject*) { ++Created; }
};

const vcl::TClassInfo TLayoutRoot::ClassInfo{
    .Name = L"TLayoutRoot",
    .Parent = &vcl::TForm::ClassInfo,
    .Fields = {vcl::Field<&TLayoutRoot::Panel1>(L"Panel1")},
    .Methods = {vcl::Published<&TLayoutRoot::FormCreate>(L"FormCreate")}};

// A component that a layout can create but that is not a control, so it holds none.
class TPlainComponent : public vcl::TComponent {
  VCL_CLASS(TPlainComponent)
 public:
  using TComponent::TComponent;
};

const vcl::TClassInfo TPlainComponent::ClassInfo{.Name = L"TPlainComponent",
                                                 .Parent = &vcl::TComponent::ClassInfo,
                                                 .Factory = &vcl::NewComponent<TPlainComponent>};

// Registered for these tests: one class a layout may create, one it may name but not create.
[[maybe_unused]] const bool kRegistered = [] {
  vcl::RegisterComponentClass(&TPlainComponent::ClassInfo);
  vcl::RegisterComponentClass(&vcl::TForm::ClassInfo);
  return true;
}();

TLayoutNode Root(std::vector<TLayoutProperty> properties, std::vector<TLayoutNode> children = {}) {
  return {L"TLayoutRoot", L"Form1", std::move(properties), std::move(children)};
}

TLayoutNode Child(const wchar_t* cls, const wchar_t* name,
                  std::vector<TLayoutProperty> properties = {},
                  std::vector<TLayoutNode> children = {}) {
  return {cls, name, std::move(properties), std::move(children)};
}

TEST(ComponentBuilder, AssignsStoredPropertiesAndBindsFieldsAndEvents) {
  TLayoutRoot form(nullptr);
  vcl::ApplyLayout(form, Root({{L"Caption", TLayoutValue::Str(L"Form1")},
                               {L"BorderIcons", TLayoutValue::SetOf({L"biSystemMenu"})},
                               {L"Position", TLayoutValue::Ident(L"poMainFormCenter")},
                               {L"Font.Height", TLayoutValue::Int(-11)},
                               {L"HorzScrollBar.Visible", TLayoutValue::Bool(false)},
                               {L"OnCreate", TLayoutValue::Ident(L"formcreate")}},
                              {Child(L"TPanel", L"Panel1",
                                     {{L"Height", TLayoutValue::Int(33)},
                                      {L"Align", TLayoutValue::Ident(L"alTop")},
                                      {L"BevelOuter", TLayoutValue::Ident(L"bvNone")}},
                                     {Child(L"TButton", L"Button1",
                                            {{L"Caption", TLayoutValue::Str(L"Button1")}})})}));

  EXPECT_EQ(vcl::ToUtf8(form.Name()), "Form1");
  EXPECT_EQ(vcl::ToUtf8(form.Caption()), "Form1");
  EXPECT_EQ(form.BorderIcons(), 1 << vcl::biSystemMenu);
  EXPECT_EQ(form.Position(), vcl::TPosition::poMainFormCenter);
  EXPECT_EQ(form.Font().Height(), -11);
  EXPECT_FALSE(form.HorzScrollBar().Visible());
  ASSERT_TRUE(form.OnCreate);
  form.OnCreate(&form);
  EXPECT_EQ(form.Created, 1) << "OnCreate bound to FormCreate";

  ASSERT_NE(form.Panel1, nullptr) << "the published field";
  EXPECT_EQ(vcl::ToUtf8(form.Panel1->Name()), "Panel1");
  EXPECT_EQ(form.Panel1->Owner(), &form);
  EXPECT_EQ(form.Panel1->Parent(), &form);
  EXPECT_EQ(form.Panel1->Align(), vcl::TAlign::alTop);
  EXPECT_EQ(form.Panel1->Height(), 33);
  EXPECT_EQ(form.Panel1->BevelOuter(), vcl::TBevelCut::bvNone);
  ASSERT_EQ(form.Panel1->ControlCount(), 1u);
  auto* button = form.Panel1->Controls(0);
  EXPECT_EQ(vcl::ToUtf8(button->Name()), "Button1");
  EXPECT_EQ(vcl::ToUtf8(button->Caption()), "Button1");
  EXPECT_EQ(button->Owner(), &form) << "the root owns every component of its layout";
  EXPECT_EQ(form.ComponentCount(), 2u);
}

struct TRefusalCase {
  const char* Name;
  TLayoutNode Layout;
  const char* Detail;  // what the message says after the common beginning
};

TEST(ComponentBuilder, RefusesWhatDoesNotExistWithAMessageSayingWhat) {
  const TRefusalCase cases[] = {
      // Classes
      {"a class nobody registered", Root({}, {Child(L"TNoSuchClass", L"X")}),
       "class TNoSuchClass not found"},
      {"a class a layout cannot create", Root({}, {Child(L"TForm", L"X")}),
       "class TForm not found"},
      {"the layout of another class",
       {L"TForm1", L"Form1", {}, {}},
       "the layout is of TForm1, not TLayoutRoot"},
      // Properties
      {"a property the form does not have", Root({{L"Colour", TLayoutValue::Int(1)}}),
       "TLayoutRoot has no property Colour"},
      {"a property a child does not have",
       Root({}, {Child(L"TButton", L"Button1", {{L"BevelOuter", TLayoutValue::Ident(L"bvNone")}})}),
       "TButton has no property BevelOuter"},
      {"a sub-property the font does not have", Root({{L"Font.Size", TLayoutValue::Int(9)}}),
       "TFont has no property Size"},
      {"a dotted name into a plain property", Root({{L"Left.X", TLayoutValue::Int(1)}}),
       "TLayoutRoot.Left has no properties"},
      {"an object given a value of its own", Root({{L"Font", TLayoutValue::Int(1)}}),
       "Font cannot be assigned"},
      // Values
      {"a string for an integer", Root({{L"Left", TLayoutValue::Str(L"8")}}), "integer expected"},
      {"an integer for a boolean", Root({{L"Visible", TLayoutValue::Int(1)}}),
       "True or False expected"},
      {"an identifier for a string", Root({{L"Caption", TLayoutValue::Ident(L"Form1")}}),
       "string expected"},
      {"a string for an enumeration", Root({{L"Position", TLayoutValue::Str(L"poDesigned")}}),
       "identifier expected"},
      {"an identifier the enumeration does not have",
       Root({{L"Position", TLayoutValue::Ident(L"poNowhere")}}), "unknown identifier poNowhere"},
      {"an identifier for a set", Root({{L"BorderIcons", TLayoutValue::Ident(L"biSystemMenu")}}),
       "set expected"},
      {"a set element the set does not have",
       Root({{L"BorderIcons", TLayoutValue::SetOf({L"biSystemMenu", L"biClose"})}}),
       "unknown identifier biClose"},
      // Events and fields
      {"an event bound to a method the form does not have",
       Root({{L"OnCreate", TLayoutValue::Ident(L"FormDestroy")}}),
       "TLayoutRoot has no method FormDestroy"},
      {"an event given a number", Root({{L"OnCreate", TLayoutValue::Int(1)}}),
       "OnCreate: method name expected"},
      {"a published field given a component of another class",
       Root({}, {Child(L"TButton", L"Panel1")}), "Panel1 is not a TPanel"},
      // Where components go
      {"a control inside a component that is not a control",
       Root({}, {Child(L"TPlainComponent", L"Plain1", {}, {Child(L"TButton", L"Button1")})}),
       "Plain1 cannot hold controls"},
  };
  for (const auto& c : cases) {
    TLayoutRoot form(nullptr);
    try {
      vcl::ApplyLayout(form, c.Layout);
      ADD_FAILURE() << c.Name << ": accepted, expected a refusal";
    } catch (const vcl::EInvalidLayout& e) {
      EXPECT_EQ(vcl::ToUtf8(e.Message()),
                std::string("フォームのレイアウト データが壊れています: ") + c.Detail)
          << c.Name;
    } catch (const vcl::Exception& e) {
      ADD_FAILURE() << c.Name << ": " << vcl::ToUtf8(e.ClassName()) << " \""
                    << vcl::ToUtf8(e.Message()) << "\", expected EInvalidLayout";
    }
  }
}

TEST(ComponentBuilder, AFormWithoutAStoredLayoutRaisesEResNotFound) {
  TLayoutRoot form(nullptr);
  try {
    vcl::ReadComponentResource(form);
    ADD_FAILURE() << "no exception";
  } catch (const vcl::EResNotFound& e) {
    EXPECT_EQ(vcl::ToUtf8(e.Message()), "TLayoutRoot リソースが見つかりません");
  }
}

}  // namespace
