// Message dispatch by number: the handler of the nearest class that has one, then its ancestors',
// then DefaultHandler; a handler ends the message unless it calls the inherited one itself. For a
// control the road starts at Perform or at the window, goes through WindowProc, and
// DefaultHandler ends in the window's own previous procedure, which hands a context-menu request
// that nobody answers on to the parent, once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

constexpr uint32_t kBaseOnly = WM_USER + 1;
constexpr uint32_t kBoth = WM_USER + 2;
constexpr uint32_t kDerivedOnly = WM_USER + 3;
constexpr uint32_t kNeither = WM_USER + 4;
constexpr uint32_t kDerivedCallsBase = WM_USER + 5;

// Each handler writes down who handled which message, and answers with a result of its own.
class TBase : public vcl::TObject {
  VCL_CLASS(TBase)
 public:
  std::string Log;
  void DefaultHandler(vcl::TMessage& message) override { Note("default", message, 9); }

 protected:
  void Note(const char* who, vcl::TMessage& message, int32_t result) {
    if (!Log.empty()) Log += ", ";
    Log += who;
    Log += " ";
    Log += std::to_string(message.Msg - WM_USER);
    message.Result = result;
  }
  void BaseHandler(vcl::TMessage& message) { Note("base", message, 1); }
};

class TDerived : public TBase {
  VCL_CLASS(TDerived)
 private:
  void DerivedHandler(vcl::TMessage& message) { Note("derived", message, 2); }
  void DerivedThenBase(vcl::TMessage& message) {
    Note("derived", message, 2);
    BaseHandler(message);
  }
};

// Adds no handler of its own: everything comes from its ancestors.
class TGrandchild : public TDerived {
  VCL_CLASS(TGrandchild)
};

const vcl::TClassInfo TBase::ClassInfo{
    .Name = L"TBase",
    .Parent = &vcl::TObject::ClassInfo,
    .Messages = {vcl::On<kBaseOnly, &TBase::BaseHandler>(), vcl::On<kBoth, &TBase::BaseHandler>(),
                 vcl::On<kDerivedCallsBase, &TBase::BaseHandler>()}};

const vcl::TClassInfo TDerived::ClassInfo{
    .Name = L"TDerived",
    .Parent = &TBase::ClassInfo,
    .Messages = {vcl::On<kBoth, &TDerived::DerivedHandler>(),
                 vcl::On<kDerivedOnly, &TDerived::DerivedHandler>(),
                 vcl::On<kDerivedCallsBase, &TDerived::DerivedThenBase>()}};

const vcl::TClassInfo TGrandchild::ClassInfo{.Name = L"TGrandchild",
                                             .Parent = &TDerived::ClassInfo};

struct TDispatchCase {
  const char* Name;
  uint32_t Msg;
  const char* Base;        // what an instance of TBase logs
  const char* Derived;     // TDerived
  const char* Grandchild;  // TGrandchild
  int32_t DerivedResult;
};

template <class T>
std::string Dispatched(uint32_t msg, int32_t* result = nullptr) {
  T object;
  vcl::TMessage message{msg, 0, 0, 0};
  object.Dispatch(message);
  if (result) *result = message.Result;
  return object.Log;
}

TEST(Dispatch, NearestClassFirstThenAncestorsThenDefaultHandler) {
  const TDispatchCase cases[] = {
      {"only the base handles it", kBaseOnly, "base 1", "base 1", "base 1", 1},
      {"both handle it: the nearest wins", kBoth, "base 2", "derived 2", "derived 2", 2},
      {"only the derived class handles it", kDerivedOnly, "default 3", "derived 3", "derived 3", 2},
      {"nobody handles it", kNeither, "default 4", "default 4", "default 4", 9},
      {"the derived handler calls the base's itself", kDerivedCallsBase, "base 5",
       "derived 5, base 5", "derived 5, base 5", 1},
  };
  for (const auto& c : cases) {
    int32_t result = 0;
    EXPECT_EQ(Dispatched<TBase>(c.Msg), c.Base) << c.Name << ", TBase";
    EXPECT_EQ(Dispatched<TDerived>(c.Msg, &result), c.Derived) << c.Name << ", TDerived";
    EXPECT_EQ(result, c.DerivedResult) << c.Name << ", TDerived's result";
    EXPECT_EQ(Dispatched<TGrandchild>(c.Msg), c.Grandchild) << c.Name << ", TGrandchild";
  }
}

// ---- The road of a control's messages ----

// A button with a handler of its own for WM_GETTEXTLENGTH, which answers 99 whatever the text.
class TAnsweringButton : public vcl::TButton {
  VCL_CLASS(TAnsweringButton)
 public:
  using TButton::TButton;

 private:
  void WMGetTextLength(vcl::TMessage& message) { message.Result = 99; }
};

const vcl::TClassInfo TAnsweringButton::ClassInfo{
    .Name = L"TAnsweringButton",
    .Parent = &vcl::TButton::ClassInfo,
    .Messages = {vcl::On<WM_GETTEXTLENGTH, &TAnsweringButton::WMGetTextLength>()}};

TEST(Dispatch, AControlsMessagesReachTheTableOrTheWindowsOwnProcedure) {
  vcl::TForm form(nullptr);
  auto* plain = new vcl::TButton(&form);
  plain->SetParent(&form);
  plain->SetCaption(L"Abc");
  auto* answering = new TAnsweringButton(&form);
  answering->SetParent(&form);
  answering->SetCaption(L"Abc");

  // Without a window there is nobody to ask: the message ends with its result untouched.
  EXPECT_EQ(plain->Perform(WM_GETTEXTLENGTH, 0, 0), 0) << "no window yet";
  EXPECT_FALSE(plain->HandleAllocated()) << "Perform made the window";

  form.HandleNeeded();
  const struct {
    const char* Name;
    vcl::TWinControl* Control;
    bool ThroughWindow;
    LRESULT Expected;
  } cases[] = {
      {"Perform, no handler: the system button's procedure", plain, false, 3},
      {"the window, no handler: the system button's procedure", plain, true, 3},
      {"Perform, the class's handler", answering, false, 99},
      {"the window, the class's handler", answering, true, 99},
  };
  for (const auto& c : cases) {
    const LRESULT result = c.ThroughWindow
                               ? SendMessageW(c.Control->Handle(), WM_GETTEXTLENGTH, 0, 0)
                               : c.Control->Perform(WM_GETTEXTLENGTH, 0, 0);
    EXPECT_EQ(result, c.Expected) << c.Name;
  }

  // WindowProc may be replaced to watch a control's messages; the window's go through it too.
  std::vector<uint32_t> watched;
  auto standard = plain->WindowProc;
  plain->WindowProc = [&](vcl::TMessage& message) {
    watched.push_back(message.Msg);
    standard(message);
  };
  EXPECT_EQ(SendMessageW(plain->Handle(), WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(plain->Perform(WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(watched, (std::vector<uint32_t>{WM_GETTEXTLENGTH, WM_USER + 7}));
  plain->WindowProc = standard;
}

// ---- A context-menu request that a control leaves to its parent ----

// The system's procedures hand WM_CONTEXTMENU on to a child window's parent (DefWindowProcW does,
// and the button's procedure ends in it), so each parent on the way up sees the request once.
TEST(Dispatch, AContextMenuRequestThatAControlLeavesReachesEachParentOnce) {
  vcl::TForm form(nullptr);
  auto* panel = new vcl::TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(0, 0, 200, 100);
  auto* buttonOnPanel = new vcl::TButton(&form);
  buttonOnPanel->SetParent(panel);
  auto* buttonOnForm = new vcl::TButton(&form);
  buttonOnForm->SetParent(&form);
  buttonOnForm->SetBounds(0, 120, 75, 25);
  form.HandleNeeded();

  int formSaw = 0, panelSaw = 0;
  const auto watch = [](vcl::TWinControl& control, int& saw) {
    return [&saw, standard = control.WindowProc](vcl::TMessage& message) {
      if (message.Msg == WM_CONTEXTMENU) ++saw;
      standard(message);
    };
  };
  auto formStandard = form.WindowProc, panelStandard = panel->WindowProc;
  form.WindowProc = watch(form, formSaw);
  panel->WindowProc = watch(*panel, panelSaw);

  // How often the form's and the panel's message processing saw the request, its own included.
  const struct {
    const char* Name;
    vcl::TWinControl* Control;
    bool ThroughWindow;
    int FormSees, PanelSees;
  } cases[] = {
      {"a button on the form, through its window", buttonOnForm, true, 1, 0},
      {"a button on the form, through Perform", buttonOnForm, false, 1, 0},
      {"a button on the panel, through its window", buttonOnPanel, true, 1, 1},
      {"the panel, through its window", panel, true, 1, 1},
      {"the panel, through Perform", panel, false, 1, 1},
  };
  for (const auto& c : cases) {
    formSaw = panelSaw = 0;
    HWND hwnd = c.Control->Handle();
    const POINT at = c.Control->ClientOrigin();
    const LPARAM lparam = MAKELPARAM(at.x + 2, at.y + 2);
    if (c.ThroughWindow)
      SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lparam);
    else
      c.Control->Perform(WM_CONTEXTMENU, reinterpret_cast<int32_t>(hwnd), lparam);
    EXPECT_EQ(formSaw, c.FormSees) << c.Name << ": the form";
    EXPECT_EQ(panelSaw, c.PanelSees) << c.Name << ": the panel";
  }
  form.WindowProc = formStandard;
  panel->WindowProc = panelStandard;
}

}  // namespace
