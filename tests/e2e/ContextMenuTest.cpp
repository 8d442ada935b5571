// Context-menu requests on the editor. Real right-clicks: over its scroll bars, the square
// between them or its border nothing happens (no menu, the focus stays on the button); over the
// text the editor takes the focus. Under Wine a right-click outside a window's client area raises
// no request at all, whereas Windows' default handling of WM_NCRBUTTONUP does; so the requests
// that Windows would raise there are also sent as they are, and must be swallowed as well.
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "Input.h"
#include "ProgramTest.h"
#include "Wait.h"
#include "WindowQuery.h"

namespace e2e {
namespace {

// Enough text to make both scroll bars active.
Bytes LargeDocument() {
  Bytes out;
  for (int line = 0; line < 200; ++line)
    out += Bytes(300, static_cast<char>('a' + line % 26)) + "\r\n";
  return out;
}

// The editor's areas in screen coordinates.
struct EditorGeometry {
  RECT window{};
  RECT client{};  // the client area, on the screen

  static EditorGeometry Of(HWND editor) {
    EditorGeometry g;
    GetWindowRect(editor, &g.window);
    GetClientRect(editor, &g.client);
    MapWindowPoints(editor, nullptr, reinterpret_cast<POINT*>(&g.client), 2);
    return g;
  }
  int LeftBorder() const { return client.left - window.left; }
  int TopBorder() const { return client.top - window.top; }
  // The scroll bars lie between the client area and the border on the right and at the bottom;
  // the border is as wide there as on the left and at the top.
  int VerticalBarMiddleX() const { return (client.right + window.right - LeftBorder()) / 2; }
  int HorizontalBarMiddleY() const { return (client.bottom + window.bottom - TopBorder()) / 2; }
  int MiddleX() const { return (client.left + client.right) / 2; }
  int MiddleY() const { return (client.top + client.bottom) / 2; }
};

struct ClickCase {
  const char* area;
  POINT (*at)(const EditorGeometry&);
};

// The parts of the editor's window around its client area: where a right-click must do nothing.
const ClickCase kOutsideAreas[] = {
    {"vertical scroll bar",
     [](const EditorGeometry& g) {
       return POINT{g.VerticalBarMiddleX(), g.MiddleY()};
     }},
    {"horizontal scroll bar",
     [](const EditorGeometry& g) {
       return POINT{g.MiddleX(), g.HorizontalBarMiddleY()};
     }},
    {"square between the scroll bars",
     [](const EditorGeometry& g) {
       return POINT{g.VerticalBarMiddleX(), g.HorizontalBarMiddleY()};
     }},
    {"left border",
     [](const EditorGeometry& g) {
       return POINT{g.window.left + g.LeftBorder() / 2, g.MiddleY()};
     }},
    {"top border",
     [](const EditorGeometry& g) {
       return POINT{g.MiddleX(), g.window.top + g.TopBorder() / 2};
     }},
    {"right border",
     [](const EditorGeometry& g) {
       return POINT{g.window.right - 1 - g.LeftBorder() / 2, g.MiddleY()};
     }},
};

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

using ContextMenuTest = ProgramTest;

TEST_F(ContextMenuTest, RightClicksOutsideTheTextDoNothingAndOnTheTextFocusTheEditor) {
  const MainWindowParts parts = StartInForeground(LargeDocument());
  ASSERT_TRUE(parts.button && parts.editor);
  ASSERT_FALSE(HasFailure());
  const DWORD thread = Program().MainThreadId();
  const EditorGeometry g = EditorGeometry::Of(parts.editor);
  ASSERT_GT(g.LeftBorder(), 0) << "the editor has no border";
  ASSERT_GT(g.window.right - g.client.right, g.LeftBorder()) << "no vertical scroll bar";
  ASSERT_GT(g.window.bottom - g.client.bottom, g.TopBorder()) << "no horizontal scroll bar";

  for (const auto& c : kOutsideAreas) {
    SCOPED_TRACE(c.area);
    const POINT point = c.at(g);
    ASSERT_EQ(Describe(WindowFromPoint(point)), Describe(parts.editor)) << "window at the point";
    ASSERT_FALSE(Inside(g.client, point)) << "the point lies in the client area";
    RightClickAt(point);
    // Space on the focused button comes through the same input queue after the click, so once
    // the button shows pushed the program has handled the click.
    KeyDown(VK_SPACE);
    const bool pushed = WaitUntil([&] { return SendTo(parts.button, BM_GETSTATE) & BST_PUSHED; });
    KeyUp(VK_SPACE);
    EXPECT_TRUE(pushed) << "Space did not reach the button; the focus is on "
                        << Describe(FocusOf(thread));
    EXPECT_TRUE(WaitUntil([&] { return !(SendTo(parts.button, BM_GETSTATE) & BST_PUSHED); }));
    EXPECT_EQ(Describe(FocusOf(thread)), Describe(parts.button)) << "focus after the click";
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
    if (!VisiblePopupMenus().empty()) PressChord({VK_ESCAPE});
  }

  {
    SCOPED_TRACE("text");
    const POINT point{g.MiddleX(), g.MiddleY()};
    ASSERT_EQ(Describe(WindowFromPoint(point)), Describe(parts.editor)) << "window at the point";
    RightClickAt(point);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.editor; }))
        << "focus: got " << Describe(FocusOf(thread)) << ", expected " << Describe(parts.editor);
    // Once the editor answers, it has finished the request, which shows no menu of its own.
    EXPECT_TRUE(Answers(parts.editor, kStateTimeout));
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
  }

  CloseAndExpectExitCode(0);
}

TEST_F(ContextMenuTest, RequestsReachTheStandardHandlingOnlyInsideTheClientArea) {
  const MainWindowParts parts = StartInForeground(LargeDocument());
  ASSERT_TRUE(parts.button && parts.editor);
  ASSERT_FALSE(HasFailure());
  const DWORD thread = Program().MainThreadId();
  const EditorGeometry g = EditorGeometry::Of(parts.editor);

  std::vector<ClickCase> cases = {
      // Outside: one pixel past each edge
      {"past the right edge",
       [](const EditorGeometry& g) {
         return POINT{g.client.right, g.client.top};
       }},
      {"past the bottom edge",
       [](const EditorGeometry& g) {
         return POINT{g.client.left, g.client.bottom};
       }},
      {"before the left edge",
       [](const EditorGeometry& g) {
         return POINT{g.client.left - 1, g.client.top};
       }},
      {"before the top edge",
       [](const EditorGeometry& g) {
         return POINT{g.client.left, g.client.top - 1};
       }},
      // The request without a position, tested like any point
      {"no position (-1, -1)",
       [](const EditorGeometry&) {
         return POINT{-1, -1};
       }},
      // Inside: the client rectangle's first and last pixels
      {"client origin",
       [](const EditorGeometry& g) {
         return POINT{g.client.left, g.client.top};
       }},
      {"last client pixel",
       [](const EditorGeometry& g) {
         return POINT{g.client.right - 1, g.client.bottom - 1};
       }},
  };
  // Outside too: the areas that a right-click raises requests for on Windows.
  cases.insert(cases.end(), std::begin(kOutsideAreas), std::end(kOutsideAreas));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.area);
    // A request that passed gave the editor the focus; each row starts from the button.
    if (FocusOf(thread) != parts.button) {
      PressChord({VK_SHIFT, VK_TAB});
      ASSERT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.button; }))
          << "cannot give the button the focus back: " << Describe(FocusOf(thread));
    }
    const POINT point = c.at(g);
    const bool inside = Inside(g.client, point);
    const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    DWORD_PTR result = 1;
    ASSERT_TRUE(SendMessageTimeoutW(parts.editor, WM_CONTEXTMENU,
                                    reinterpret_cast<WPARAM>(parts.editor), position,
                                    SMTO_ABORTIFHUNG, 10'000, &result))
        << "no answer";
    EXPECT_EQ(result, 0u) << "result";
    const HWND expected = inside ? parts.editor : parts.button;
    EXPECT_EQ(Describe(FocusOf(thread)), Describe(expected))
        << "focus after a request at (" << point.x << ", " << point.y << "), "
        << (inside ? "inside" : "outside") << " the client area";
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
  }

  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
