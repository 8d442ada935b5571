// Alignment: the aligned controls are laid out top, bottom, left, right, then client, each group
// in the order the controls were put on their parent, and again after every change of size. Laid
// out first without windows, from the stored client size, then with windows that are not shown.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExtCtrls.h"
#include "Forms.h"

namespace {

using vcl::TAlign;

struct TPiece {
  const char* Name;
  TAlign Align;
  int Width, Height;  // before alignment, at (1, 1)
  bool Visible = true;
};

std::string Bounds(int left, int top, int width, int height) {
  std::ostringstream text;
  text << "(" << left << ", " << top << ") " << width << "x" << height;
  return text.str();
}

// "Name (x, y) WxH" for each piece, in the order given.
std::string Layout(const std::vector<vcl::TPanel*>& panels) {
  std::string text;
  for (const vcl::TPanel* panel : panels) {
    if (!text.empty()) text += "; ";
    text += std::string(panel->Name().begin(), panel->Name().end());
    text += " ";
    text += Bounds(panel->Left(), panel->Top(), panel->Width(), panel->Height());
  }
  return text;
}

std::vector<vcl::TPanel*> Put(vcl::TForm& form, const std::vector<TPiece>& pieces) {
  std::vector<vcl::TPanel*> panels;
  for (const TPiece& piece : pieces) {
    auto* panel = new vcl::TPanel(&form);
    panel->SetName(std::wstring(piece.Name, piece.Name + strlen(piece.Name)));
    panel->SetBounds(1, 1, piece.Width, piece.Height);
    panel->SetVisible(piece.Visible);
    panel->SetParent(&form);
    panel->SetAlign(piece.Align);
    panels.push_back(panel);
  }
  return panels;
}

struct TAlignCase {
  const char* Name;
  SIZE Client;
  std::vector<TPiece> Pieces;
  const char* Expected;
};

const TAlignCase kCases[] = {
    {"the main window: a 33-pixel panel at the top, the editor below",
     {484, 375},
     {{"Panel1", TAlign::alTop, 484, 33}, {"Editor", TAlign::alClient, 10, 10}},
     "Panel1 (0, 0) 484x33; Editor (0, 33) 484x342"},
    {"alClient put on first still takes what alTop leaves",
     {484, 375},
     {{"Editor", TAlign::alClient, 10, 10}, {"Panel1", TAlign::alTop, 100, 33}},
     "Editor (0, 33) 484x342; Panel1 (0, 0) 484x33"},
    {"two alTop stack in the order they were put on",
     {200, 100},
     {{"First", TAlign::alTop, 5, 10}, {"Second", TAlign::alTop, 5, 20}},
     "First (0, 0) 200x10; Second (0, 10) 200x20"},
    {"top, bottom, left and right around the client",
     {200, 100},
     {{"Client", TAlign::alClient, 1, 1},
      {"Right", TAlign::alRight, 30, 1},
      {"Left", TAlign::alLeft, 20, 1},
      {"Bottom", TAlign::alBottom, 1, 15},
      {"Top", TAlign::alTop, 1, 10}},
     "Client (20, 10) 150x75; Right (170, 10) 30x75; Left (0, 10) 20x75; Bottom (0, 85) 200x15; "
     "Top (0, 0) 200x10"},
    {"a hidden control takes no room",
     {200, 100},
     {{"Hidden", TAlign::alTop, 1, 40, false}, {"Client", TAlign::alClient, 1, 1}},
     "Hidden (1, 1) 1x40; Client (0, 0) 200x100"},
    {"a control not aligned keeps its place",
     {200, 100},
     {{"Free", TAlign::alNone, 7, 8}, {"Client", TAlign::alClient, 1, 1}},
     "Free (1, 1) 7x8; Client (0, 0) 200x100"},
    {"a client area lower than the top panel leaves the client nothing",
     {200, 20},
     {{"Panel1", TAlign::alTop, 1, 33}, {"Editor", TAlign::alClient, 1, 1}},
     "Panel1 (0, 0) 200x33; Editor (0, 33) 200x0"},
    {"an empty client area", {0, 0}, {{"Editor", TAlign::alClient, 1, 1}}, "Editor (0, 0) 0x0"},
};

TEST(AlignControls, LaysOutTopBottomLeftRightThenClientWithoutWindows) {
  for (const TAlignCase& c : kCases) {
    vcl::TForm form(nullptr);
    form.SetClientWidth(c.Client.cx);
    form.SetClientHeight(c.Client.cy);
    const std::vector<vcl::TPanel*> panels = Put(form, c.Pieces);
    EXPECT_EQ(Layout(panels), c.Expected) << c.Name;
  }
}

TEST(AlignControls, FollowsTheClientSizeWithoutWindows) {
  vcl::TForm form(nullptr);
  form.SetClientWidth(484);
  form.SetClientHeight(375);
  const std::vector<vcl::TPanel*> panels =
      Put(form, {{"Panel1", TAlign::alTop, 484, 33}, {"Editor", TAlign::alClient, 1, 1}});
  form.SetClientWidth(300);
  EXPECT_EQ(Layout(panels), "Panel1 (0, 0) 300x33; Editor (0, 33) 300x342") << "narrower";
  form.SetClientHeight(200);
  EXPECT_EQ(Layout(panels), "Panel1 (0, 0) 300x33; Editor (0, 33) 300x167") << "lower";
  panels[0]->SetHeight(50);
  EXPECT_EQ(Layout(panels), "Panel1 (0, 0) 300x50; Editor (0, 50) 300x150")
      << "the top panel made higher";
}

// The rectangle of a child window in its parent's client area, as the system has it.
std::string WindowBounds(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return Bounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

TEST(AlignControls, FollowsTheWindowWhenItIsResized) {
  vcl::TForm form(nullptr);
  form.SetClientWidth(484);
  form.SetClientHeight(375);
  const std::vector<vcl::TPanel*> panels =
      Put(form, {{"Panel1", TAlign::alTop, 484, 33}, {"Editor", TAlign::alClient, 1, 1}});
  form.HandleNeeded();
  ASSERT_FALSE(IsWindowVisible(form.Handle()));

  const struct {
    const char* Name;
    int Width, Height;  // of the whole window; 0: as made
  } cases[] = {
      {"as made", 0, 0},
      {"larger", 900, 700},
      {"smaller", 320, 240},
      {"lower than the panel", 400, 40},
  };
  for (const auto& c : cases) {
    if (c.Width)
      SetWindowPos(form.Handle(), nullptr, 0, 0, c.Width, c.Height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client;
    GetClientRect(form.Handle(), &client);
    const int width = client.right;
    const std::string expected =
        "Panel1 " + Bounds(0, 0, width, 33) + "; Editor " +
        Bounds(0, 33, width, std::max(0, static_cast<int>(client.bottom) - 33));
    EXPECT_EQ(Layout(panels), expected) << c.Name;
    const std::string windows = "Panel1 " + WindowBounds(panels[0]->Handle()) + "; Editor " +
                                WindowBounds(panels[1]->Handle());
    EXPECT_EQ(windows, expected) << c.Name << ": the windows themselves";
  }
}

}  // namespace
