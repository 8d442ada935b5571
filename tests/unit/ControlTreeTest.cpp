// The component tree: what the owner, the parent, the tab list and the form's active control
// hold after a component is destroyed, deleted or moved; the order in which a form's components
// and their windows go; and the tab order after insertions and removals. No window is shown but
// in the last test, where only a shown form can take the focus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "Unicode.h"

namespace {

std::string NameOf(const vcl::TComponent* component) {
  return component ? vcl::ToUtf8(component->Name()) : "none";
}

template <class T>
T* Make(const wchar_t* name, vcl::TComponent* owner, vcl::TWinControl* parent) {
  auto* control = new T(owner);
  control->SetName(name);
  if (parent) control->SetParent(parent);
  return control;
}

// What the tree holds, in one line: each owned component with its parent, each container's
// children, the tab order depth first, each windowed control's own tab position, the form's
// active control.
std::string Snapshot(vcl::TForm& form) {
  std::string owned = "owned:", children = "children:", orders = "orders:";
  std::function<void(vcl::TWinControl&)> describeChildren = [&](vcl::TWinControl& parent) {
    if (parent.ControlCount() == 0) return;
    children += " ";
    children += NameOf(&parent);
    for (size_t i = 0; i < parent.ControlCount(); ++i) {
      children += i ? " " : "[";
      children += NameOf(parent.Controls(i));
    }
    children += "]";
  };
  describeChildren(form);
  for (size_t i = 0; i < form.ComponentCount(); ++i) {
    vcl::TComponent* component = form.Components(i);
    auto* control = dynamic_cast<vcl::TControl*>(component);
    owned += " ";
    owned += NameOf(component);
    owned += "<";
    owned += control ? NameOf(control->Parent()) : "?";
    if (auto* win = dynamic_cast<vcl::TWinControl*>(component)) {
      orders += " ";
      orders += NameOf(win);
      orders += "=";
      orders += std::to_string(win->TabOrder());
      describeChildren(*win);
    }
  }
  std::vector<vcl::TWinControl*> list;
  form.GetTabOrderList(list);
  std::string tab = "tab:";
  for (vcl::TWinControl* win : list) {
    tab += " ";
    tab += NameOf(win);
  }
  std::string all;
  for (const std::string& part : {owned, children, tab, orders}) {
    all += part;
    all += " | ";
  }
  return all + "active: " + NameOf(form.ActiveControl());
}

// Form holds Panel1 and Button3; Panel1 holds Button1 and Button2. The form owns them all.
struct TTree {
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TPanel* Panel1 = Make<vcl::TPanel>(L"Panel1", Form.get(), Form.get());
  vcl::TButton* Button1 = Make<vcl::TButton>(L"Button1", Form.get(), Panel1);
  vcl::TButton* Button2 = Make<vcl::TButton>(L"Button2", Form.get(), Panel1);
  vcl::TButton* Button3 = Make<vcl::TButton>(L"Button3", Form.get(), Form.get());

  TTree() { Form->SetName(L"Form"); }

  // The named control becomes the form's active control, as it does when its window gets the
  // focus.
  void Activate(const char* name) {
    for (size_t i = 0; i < Form->ComponentCount(); ++i)
      if (NameOf(Form->Components(i)) == name)
        static_cast<vcl::TWinControl*>(Form->Components(i))->Perform(WM_SETFOCUS, 0, 0);
    ASSERT_EQ(NameOf(Form->ActiveControl()), name);
  }
};

struct TTreeCase {
  const char* Name;
  const char* Active;  // made active first; null: none
  std::function<void(TTree&)> Change;
  const char* Expected;
};

TEST(ControlTree, OwnerParentTabListAndActiveControlForgetWhatIsGone) {
  const TTreeCase cases[] = {
      {"nothing changed", nullptr, [](TTree&) {},
       "owned: Panel1<Form Button1<Panel1 Button2<Panel1 Button3<Form"
       " | children: Form[Panel1 Button3] Panel1[Button1 Button2]"
       " | tab: Panel1 Button1 Button2 Button3"
       " | orders: Panel1=0 Button1=0 Button2=1 Button3=1 | active: none"},
      {"the first of two buttons on the panel destroyed while active", "Button1",
       [](TTree& t) { t.Form->DestroyComponent(t.Button1); },
       "owned: Panel1<Form Button2<Panel1 Button3<Form"
       " | children: Form[Panel1 Button3] Panel1[Button2]"
       " | tab: Panel1 Button2 Button3"
       " | orders: Panel1=0 Button2=0 Button3=1 | active: none"},
      {"the second button destroyed while the first is active", "Button1",
       [](TTree& t) { t.Form->DestroyComponent(t.Button2); },
       "owned: Panel1<Form Button1<Panel1 Button3<Form"
       " | children: Form[Panel1 Button3] Panel1[Button1]"
       " | tab: Panel1 Button1 Button3"
       " | orders: Panel1=0 Button1=0 Button3=1 | active: Button1"},
      {"the panel destroyed while a button on it is active", "Button2",
       [](TTree& t) { t.Form->DestroyComponent(t.Panel1); },
       "owned: Button1<none Button2<none Button3<Form"
       " | children: Form[Button3] | tab: Button3"
       " | orders: Button1=-1 Button2=-1 Button3=0 | active: none"},
      {"the panel taken off the form while a button on it is active", "Button2",
       [](TTree& t) { t.Panel1->SetParent(nullptr); },
       "owned: Panel1<none Button1<Panel1 Button2<Panel1 Button3<Form"
       " | children: Form[Button3] Panel1[Button1 Button2] | tab: Button3"
       " | orders: Panel1=-1 Button1=0 Button2=1 Button3=0 | active: none"},
      {"the panel taken off the form, then the button that was active destroyed", "Button2",
       [](TTree& t) {
         t.Panel1->SetParent(nullptr);
         t.Form->DestroyComponent(t.Button2);
       },
       "owned: Panel1<none Button1<Panel1 Button3<Form"
       " | children: Form[Button3] Panel1[Button1] | tab: Button3"
       " | orders: Panel1=-1 Button1=0 Button3=0 | active: none"},
      {"the active button deleted by someone other than its owner", "Button3",
       [](TTree& t) { delete t.Button3; },
       "owned: Panel1<Form Button1<Panel1 Button2<Panel1"
       " | children: Form[Panel1] Panel1[Button1 Button2]"
       " | tab: Panel1 Button1 Button2"
       " | orders: Panel1=0 Button1=0 Button2=1 | active: none"},
      {"the active button moved from the panel to the form", "Button1",
       [](TTree& t) { t.Button1->SetParent(t.Form.get()); },
       "owned: Panel1<Form Button1<Form Button2<Panel1 Button3<Form"
       " | children: Form[Panel1 Button3 Button1] Panel1[Button2]"
       " | tab: Panel1 Button2 Button3 Button1"
       " | orders: Panel1=0 Button1=2 Button2=0 Button3=1 | active: none"},
      {"a control without a window put on the panel and destroyed", nullptr,
       [](TTree& t) {
         auto* shape = new vcl::TControl(t.Form.get());
         shape->SetName(L"Shape1");
         shape->SetParent(t.Panel1);
         t.Form->DestroyComponent(shape);
       },
       "owned: Panel1<Form Button1<Panel1 Button2<Panel1 Button3<Form"
       " | children: Form[Panel1 Button3] Panel1[Button1 Button2]"
       " | tab: Panel1 Button1 Button2 Button3"
       " | orders: Panel1=0 Button1=0 Button2=1 Button3=1 | active: none"},
  };
  for (const auto& c : cases) {
    TTree tree;
    if (c.Active) tree.Activate(c.Active);
    c.Change(tree);
    EXPECT_EQ(Snapshot(*tree.Form), c.Expected) << c.Name;
  }
}

// A panel and a button that write down, as they go, their name and whether their own window and
// their parent's window were still there.
std::vector<std::string> goneLog;

std::string WindowsAtDestruction(vcl::TWinControl& control) {
  std::string text = NameOf(&control);
  text += control.HandleAllocated() && IsWindow(control.Handle()) ? " (own window" : " (no window";
  vcl::TWinControl* parent = control.Parent();
  text += parent && parent->HandleAllocated() && IsWindow(parent->Handle())
              ? ", parent's window)"
              : ", no parent's window)";
  return text;
}

class TLoggedPanel : public vcl::TPanel {
 public:
  using TPanel::TPanel;
  ~TLoggedPanel() override { goneLog.push_back(WindowsAtDestruction(*this)); }
};

class TLoggedButton : public vcl::TButton {
 public:
  using TButton::TButton;
  ~TLoggedButton() override { goneLog.push_back(WindowsAtDestruction(*this)); }
};

TEST(ControlTree, AFormDestroysItsComponentsLastCreatedFirstAndChildWindowsBeforeTheirParents) {
  goneLog.clear();
  auto form = std::make_unique<vcl::TForm>(nullptr);
  auto* panel1 = Make<TLoggedPanel>(L"Panel1", form.get(), form.get());
  auto* button1 = Make<TLoggedButton>(L"Button1", form.get(), panel1);
  // Owned by the panel, shown on the form: it goes with its owner, not with its parent.
  auto* button2 = Make<TLoggedButton>(L"Button2", panel1, form.get());
  auto* button3 = Make<TLoggedButton>(L"Button3", form.get(), form.get());
  form->HandleNeeded();
  const HWND windows[] = {form->Handle(), panel1->Handle(), button1->Handle(), button2->Handle(),
                          button3->Handle()};
  for (HWND hwnd : windows) ASSERT_TRUE(IsWindow(hwnd));

  form.reset();

  const std::vector<std::string> expected = {
      "Button3 (own window, parent's window)", "Button1 (own window, parent's window)",
      "Panel1 (own window, parent's window)",
      "Button2 (own window, parent's window)",  // with its owner, Panel1, while the form stays
  };
  EXPECT_EQ(goneLog, expected);
  for (HWND hwnd : windows) EXPECT_FALSE(IsWindow(hwnd));
}

TEST(ControlTree, AComponentDeletedDirectlyIsForgottenByItsOwner) {
  vcl::TComponent owner(nullptr);
  auto* first = new vcl::TComponent(&owner);
  auto* second = new vcl::TComponent(&owner);
  first->SetName(L"First");
  second->SetName(L"Second");
  delete first;
  ASSERT_EQ(owner.ComponentCount(), 1u);
  EXPECT_EQ(owner.Components(0), second);
  EXPECT_EQ(second->Owner(), &owner);
}

// ---- Tab order ----

std::string TabOrderOf(vcl::TWinControl& parent) {
  std::vector<vcl::TWinControl*> list;
  parent.GetTabOrderList(list);
  std::string text;
  for (vcl::TWinControl* win : list) {
    if (!text.empty()) text += " ";
    text += NameOf(win);
    text += "=";
    text += std::to_string(win->TabOrder());
  }
  return text;
}

// Form holds A, B and C, put on it in that order.
struct TRow {
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TButton* A = Make<vcl::TButton>(L"A", Form.get(), Form.get());
  vcl::TButton* B = Make<vcl::TButton>(L"B", Form.get(), Form.get());
  vcl::TButton* C = Make<vcl::TButton>(L"C", Form.get(), Form.get());
};

TEST(TabOrder, FollowsInsertionsMovesAndRemovals) {
  const struct {
    const char* Name;
    std::function<void(TRow&)> Change;
    const char* Expected;
  } cases[] = {
      {"in the order they were put on the form", [](TRow&) {}, "A=0 B=1 C=2"},
      {"the last moved to the front", [](TRow& r) { r.C->SetTabOrder(0); }, "C=0 A=1 B=2"},
      {"the first moved to the middle", [](TRow& r) { r.A->SetTabOrder(1); }, "B=0 A=1 C=2"},
      {"moved past the end: last", [](TRow& r) { r.A->SetTabOrder(10); }, "B=0 C=1 A=2"},
      {"moved to -1: last", [](TRow& r) { r.A->SetTabOrder(-1); }, "B=0 C=1 A=2"},
      {"the middle one taken off", [](TRow& r) { r.B->SetParent(nullptr); }, "A=0 C=1"},
      {"taken off and put back: last",
       [](TRow& r) {
         r.A->SetParent(nullptr);
         r.A->SetParent(r.Form.get());
       },
       "B=0 C=1 A=2"},
      {"the first destroyed", [](TRow& r) { r.Form->DestroyComponent(r.A); }, "B=0 C=1"},
      {"the middle one deleted", [](TRow& r) { delete r.B; }, "A=0 C=1"},
      {"a control without a window takes no place",
       [](TRow& r) { (new vcl::TControl(r.Form.get()))->SetParent(r.Form.get()); }, "A=0 B=1 C=2"},
      {"a container's controls follow it, depth first",
       [](TRow& r) {
         auto* panel = Make<vcl::TPanel>(L"P", r.Form.get(), r.Form.get());
         Make<vcl::TButton>(L"X", r.Form.get(), panel);
         Make<vcl::TButton>(L"Y", r.Form.get(), panel);
         panel->SetTabOrder(1);
       },
       "A=0 P=1 X=0 Y=1 B=2 C=3"},
  };
  for (const auto& c : cases) {
    TRow row;
    c.Change(row);
    EXPECT_EQ(TabOrderOf(*row.Form), c.Expected) << c.Name;
  }
  vcl::TButton loose(nullptr);
  EXPECT_EQ(loose.TabOrder(), -1) << "a control without a parent";
}

// Only a shown form's controls can take the focus, so this form is shown. It holds Panel1 (no tab
// stop), which holds Button1 and Button2, then Button3 and Button4.
TEST(TabOrder, FindNextControlGoesAroundTheTabOrderToWhatCanTakeTheFocus) {
  vcl::TForm form(nullptr);
  form.SetName(L"Form");
  auto* panel1 = Make<vcl::TPanel>(L"Panel1", &form, &form);
  auto* button1 = Make<vcl::TButton>(L"Button1", &form, panel1);
  auto* button2 = Make<vcl::TButton>(L"Button2", &form, panel1);
  auto* button3 = Make<vcl::TButton>(L"Button3", &form, &form);
  auto* button4 = Make<vcl::TButton>(L"Button4", &form, &form);
  form.Show();

  const struct {
    const char* Name;
    std::function<void()> Change;
    vcl::TWinControl* From;
    bool Forward, CheckTabStop;
    const char* Expected;
  } cases[] = {
      {"no current control, forward: the first tab stop", {}, nullptr, true, true, "Button1"},
      {"no current control, backward: the last", {}, nullptr, false, true, "Button4"},
      {"forward into the next container", {}, button2, true, true, "Button3"},
      {"forward from the last: around to the first", {}, button4, true, true, "Button1"},
      {"backward from the first: around to the last", {}, button1, false, true, "Button4"},
      {"backward out of a container", {}, button3, false, true, "Button2"},
      {"without the tab-stop check the panel counts", {}, button4, true, false, "Panel1"},
      {"a control without a tab stop is passed over", [&] { button3->SetTabStop(false); }, button2,
       true, true, "Button4"},
      {"a disabled control is passed over", [&] { button3->SetEnabled(false); }, button2, true,
       true, "Button4"},
      {"a hidden control is passed over", [&] { button3->SetVisible(false); }, button2, true, true,
       "Button4"},
      {"the controls of a hidden container are passed over", [&] { panel1->SetVisible(false); },
       button4, true, true, "Button3"},
      {"the only one that can take the focus: none other",
       [&] {
         for (vcl::TWinControl* other : {button1, button2, button3}) other->SetEnabled(false);
       },
       button4, true, true, "none"},
  };
  for (const auto& c : cases) {
    for (vcl::TWinControl* win :
         std::initializer_list<vcl::TWinControl*>{panel1, button1, button2, button3, button4}) {
      win->SetVisible(true);
      win->SetEnabled(true);
    }
    button3->SetTabStop(true);
    if (c.Change) c.Change();
    EXPECT_EQ(NameOf(form.FindNextControl(c.From, c.Forward, c.CheckTabStop)), c.Expected)
        << c.Name;
  }
}

}  // namespace

namespace {

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

TEST(ControlTree, AWindowAskedForBeforeItsParentsIsMadeOnce) {
  const struct {
    const char* Name;
    bool Visible;
  } cases[] = {
      {"a visible control, which the parent's window makes with its own", true},
      {"a hidden control, which the parent's window leaves", false},
  };
  for (const auto& c : cases) {
    vcl::TForm form(nullptr);
    auto* panel = Make<vcl::TPanel>(L"Panel1", &form, &form);
    auto* button = Make<vcl::TButton>(L"Button1", &form, panel);
    button->SetVisible(c.Visible);
    const HWND made = button->Handle();
    ASSERT_TRUE(form.HandleAllocated()) << c.Name;
    EXPECT_EQ(ChildWindows(form.Handle()), std::vector<HWND>{panel->Handle()}) << c.Name;
    EXPECT_EQ(ChildWindows(panel->Handle()), std::vector<HWND>{made}) << c.Name;
    EXPECT_EQ(button->Handle(), made) << c.Name;
  }
}

}  // namespace
