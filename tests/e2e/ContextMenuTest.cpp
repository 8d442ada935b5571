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
ByteString LargeDocument() {
  ByteString out;
  for (int line = 0; line < 200; ++line)
    out += ByteString(300, static_cast<char>('a' + line % 26)) + "\r\n";
  return out;
}

// The editor's areas in screen coordinates.
struct EditorGeometry {
  RECT Window{};
  RECT Client{};  // the client area, on the screen

  static EditorGeometry Of(HWND editor) {
    EditorGeometry g;
    GetWindowRect(editor, &g.Window);
    GetClientRect(editor, &g.Client);
    MapWindowPoints(editor, nullptr, reinterpret_cast<POINT*>(&g.Client), 2);
    return g;
  }
  int LeftBorder() const { return Client.left - Window.left; }
  int TopBorder() const { return Client.top - Window.top; }
  // The scroll bars lie between the client area and the border on the right and at the bottom;
  // the border is as wide there as on the left and at the top.
  int VerticalBarMiddleX() const { return (Client.right + Window.right - LeftBorder()) / 2; }
  int HorizontalBarMiddleY() const { return (Client.bottom + Window.bottom - TopBorder()) / 2; }
  int MiddleX() const { return (Client.left + Client.right) / 2; }
  int MiddleY() const { return (Client.top + Client.bottom) / 2; }
};

struct ClickCase {
  const char* Area;
  POINT (*At)(const EditorGeometry&);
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
       return POINT{g.Window.left + g.LeftBorder() / 2, g.MiddleY()};
     }},
    {"top border",
     [](const EditorGeometry& g) {
       return POINT{g.MiddleX(), g.Window.top + g.TopBorder() / 2};
     }},
    {"right border",
     [](const EditorGeometry& g) {
       return POINT{g.Window.right - 1 - g.LeftBorder() / 2, g.MiddleY()};
     }},
};

bool Inside(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

using ContextMenuTest = ProgramTest;

TEST_F(ContextMenuTest, RightClicksOutsideTheTextDoNothingAndOnTheTextFocusTheEditor) {
  const MainWindowParts parts = StartInForeground(LargeDocument());
  ASSERT_TRUE(parts.Button && parts.Editor);
  ASSERT_FALSE(HasFailure());
  const DWORD thread = Program().MainThreadId();
  const EditorGeometry g = EditorGeometry::Of(parts.Editor);
  ASSERT_GT(g.LeftBorder(), 0) << "the editor has no border";
  ASSERT_GT(g.Window.right - g.Client.right, g.LeftBorder()) << "no vertical scroll bar";
  ASSERT_GT(g.Window.bottom - g.Client.bottom, g.TopBorder()) << "no horizontal scroll bar";

  for (const auto& c : kOutsideAreas) {
    SCOPED_TRACE(c.Area);
    const POINT point = c.At(g);
    ASSERT_EQ(Describe(WindowFromPoint(point)), Describe(parts.Editor)) << "window at the point";
    ASSERT_FALSE(Inside(g.Client, point)) << "the point lies in the client area";
    RightClickAt(point);
    // Space on the focused button comes through the same input queue after the click, so once
    // the button shows pushed the program has handled the click.
    KeyDown(VK_SPACE);
    const bool pushed = WaitUntil([&] { return SendTo(parts.Button, BM_GETSTATE) & BST_PUSHED; });
    KeyUp(VK_SPACE);
    EXPECT_TRUE(pushed) << "Space did not reach the button; the focus is on "
                        << Describe(FocusOf(thread));
    EXPECT_TRUE(WaitUntil([&] { return !(SendTo(parts.Button, BM_GETSTATE) & BST_PUSHED); }));
    EXPECT_EQ(Describe(FocusOf(thread)), Describe(parts.Button)) << "focus after the click";
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
    if (!VisiblePopupMenus().empty()) PressChord({VK_ESCAPE});
  }

  {
    SCOPED_TRACE("text");
    const POINT point{g.MiddleX(), g.MiddleY()};
    ASSERT_EQ(Describe(WindowFromPoint(point)), Describe(parts.Editor)) << "window at the point";
    RightClickAt(point);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.Editor; }))
        << "focus: got " << Describe(FocusOf(thread)) << ", expected " << Describe(parts.Editor);
    // Once the editor answers, it has finished the request, which shows no menu of its own.
    EXPECT_TRUE(Answers(parts.Editor, kStateTimeout));
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
  }

  CloseAndExpectExitCode(0);
}

TEST_F(ContextMenuTest, RequestsReachTheStandardHandlingOnlyInsideTheClientArea) {
  const MainWindowParts parts = StartInForeground(LargeDocument());
  ASSERT_TRUE(parts.Button && parts.Editor);
  ASSERT_FALSE(HasFailure());
  const DWORD thread = Program().MainThreadId();
  const EditorGeometry g = EditorGeometry::Of(parts.Editor);

  std::vector<ClickCase> cases = {
      // Outside: one pixel past each edge
      {"past the right edge",
       [](const EditorGeometry& g) {
         return POINT{g.Client.right, g.Client.top};
       }},
      {"past the bottom edge",
       [](const EditorGeometry& g) {
         return POINT{g.Client.left, g.Client.bottom};
       }},
      {"before the left edge",
       [](const EditorGeometry& g) {
         return POINT{g.Client.left - 1, g.Client.top};
       }},
      {"before the top edge",
       [](const EditorGeometry& g) {
         return POINT{g.Client.left, g.Client.top - 1};
       }},
      // The request without a position, tested like any point
      {"no position (-1, -1)",
       [](const EditorGeometry&) {
         return POINT{-1, -1};
       }},
      // Inside: the client rectangle's first and last pixels
      {"client origin",
       [](const EditorGeometry& g) {
         return POINT{g.Client.left, g.Client.top};
       }},
      {"last client pixel",
       [](const EditorGeometry& g) {
         return POINT{g.Client.right - 1, g.Client.bottom - 1};
       }},
  };
  // Outside too: the areas that a right-click raises requests for on Windows.
  cases.insert(cases.end(), std::begin(kOutsideAreas), std::end(kOutsideAreas));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Area);
    // A request that passed gave the editor the focus; each row starts from the button.
    if (FocusOf(thread) != parts.Button) {
      PressChord({VK_SHIFT, VK_TAB});
      ASSERT_TRUE(WaitUntil([&] { return FocusOf(thread) == parts.Button; }))
          << "cannot give the button the focus back: " << Describe(FocusOf(thread));
    }
    const POINT point = c.At(g);
    const bool inside = Inside(g.Client, point);
    const LPARAM position = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    DWORD_PTR result = 1;
    ASSERT_TRUE(SendMessageTimeoutW(parts.Editor, WM_CONTEXTMENU,
                                    reinterpret_cast<WPARAM>(parts.Editor), position,
                                    SMTO_ABORTIFHUNG, 10'000, &result))
        << "no answer";
    EXPECT_EQ(result, 0u) << "result";
    const HWND expected = inside ? parts.Editor : parts.Button;
    EXPECT_EQ(Describe(FocusOf(thread)), Describe(expected))
        << "focus after a request at (" << point.x << ", " << point.y << "), "
        << (inside ? "inside" : "outside") << " the client area";
    EXPECT_TRUE(VisiblePopupMenus().empty()) << "a menu appeared";
  }

  CloseAndExpectExitCode(0);
}

}  // namespace
}  // namespace e2e
