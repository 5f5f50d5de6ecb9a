// How a tick's changed rectangles reach the window, on real device contexts
// under Wine: copied group by group, with a look at a key between two groups
// (under Wine, what was drawn goes to the display when the thread looks for
// input, as the one box around all of it; the look hands each group over as
// a box of its own). This program puts its own functions in the place of the
// copy and of the look (their import entries, which the saver's units call
// through), recording each call and forwarding it to the platform.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "defsaver/defsaver.h"
#include "meandra/fpucontrol.h"
#include "meandra/offscreen.h"
#include "meandra/pattern/pattern.h"
#include "meandra/patternwindow.h"
#include "meandra/pattern/random.h"
#include "tests/support/importswap.h"
#include "tests/support/saverstate.h"
#include "tests/support/windowpixels.h"

namespace {

// A copy to the watched context, or a look at a key (copy false).
struct Call {
  bool copy;
  RECT place;  // of a copy: where it went, its size, and where it came from
  POINT source;
  HDC sourceDC;
};

HDC WatchedDC;  // copies to other contexts are not recorded
bool Recording;
std::vector<Call> Calls;

template <typename Function>
Function Real(const char* library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), name)));
}
#define REAL(library, function) Real<decltype(&function)>(library, #function)

}  // namespace

extern "C" {

BOOL WINAPI FakeBitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                       DWORD operation) {
  if (Recording && dc == WatchedDC) Calls.push_back({true, {x, y, x + width, y + height}, {sourceX, sourceY}, source});
  return REAL("gdi32.dll", BitBlt)(dc, x, y, width, height, source, sourceX, sourceY, operation);
}

SHORT WINAPI FakeGetAsyncKeyState(int key) {
  if (Recording) Calls.push_back({false, {}, {}, nullptr});
  return REAL("user32.dll", GetAsyncKeyState)(key);
}

}  // extern "C"

// Each import entry of this program names the function above instead of the
// platform's.
MEANDRA_IMPORT_ENTRY(BitBlt, 36);
MEANDRA_IMPORT_ENTRY(GetAsyncKeyState, 4);

namespace {

using dirtyrects::Rect;

bool SamePlace(const RECT& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The recorded calls as groups of copies, split at each look; a look before
// the first copy or after the last one, or two in a row, leaves an empty group.
std::vector<std::vector<RECT>> CopiesBetweenLooks() {
  std::vector<std::vector<RECT>> groups(1);
  for (const Call& call : Calls) {
    if (call.copy) groups.back().push_back(call.place);
    else groups.emplace_back();
  }
  return groups;
}

// Which of `rects` each group copied, by their places in `rects`; -1 for a
// copy of none of them.
std::set<std::set<int>> Partition(const std::vector<std::vector<RECT>>& groups, const std::vector<Rect>& rects) {
  std::set<std::set<int>> partition;
  for (const auto& group : groups) {
    std::set<int> members;
    for (const RECT& copied : group) {
      int found = -1;
      for (int i = 0; i < int(rects.size()); ++i)
        if (SamePlace(copied, rects[i])) found = i;
      members.insert(found);
    }
    partition.insert(members);
  }
  return partition;
}

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saverstate::ResetForFullScreen(1);
    Calls.clear();
    Recording = false;
  }
  void TearDown() override {
    Recording = false;
    WatchedDC = nullptr;
    offscreen::FreeImage();
    if (saver) DestroyWindow(saver);
    if (cover) DestroyWindow(cover);
    windowpixels::DrainQuit();
  }
  HWND saver = nullptr, cover = nullptr;
};

// An image bigger than the screen, so that balls lie far apart on it: A and
// D side by side near one corner, C and E one above the other near the
// opposite one, and B in the middle. The box around two neighbours adds 51
// pixels to theirs; the box around two of the three places adds over 300000.
TEST_F(HandOverTest, EachGroupOfChangedRectanglesIsHandedOverBeforeTheNext) {
  constexpr int32_t Width = 1600, Height = 1200;
  const std::vector<Rect> rects = {
      {0, 0, 17, 17},             // A
      {700, 500, 717, 517},       // B
      {1500, 1100, 1517, 1117},   // C
      {20, 0, 37, 17},            // D, 3 right of A
      {1500, 1120, 1517, 1137},   // E, 3 below C
  };
  HDC screen = GetDC(nullptr);
  HDC canvasDC = CreateCompatibleDC(screen), windowDC = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, Width, Height), window = CreateCompatibleBitmap(screen, Width, Height);
  HGDIOBJ previousCanvas = SelectObject(canvasDC, canvas), previousWindow = SelectObject(windowDC, window);
  ASSERT_TRUE(offscreen::CreateImage(drawingpath::TrueColourImage, screen, canvasDC, Width, Height));

  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{3, 2, 1, 0, 4}}) {
    dirtyrects::Clear(offscreen::Changed);
    for (int i : order) offscreen::Changed.rects[offscreen::Changed.count++] = rects[i];
    Calls.clear();
    WatchedDC = windowDC;
    Recording = true;
    offscreen::CopyChanged(windowDC);
    Recording = false;

    int copies = 0, looks = 0;
    for (const Call& call : Calls) {
      copies += call.copy;
      looks += !call.copy;
      if (!call.copy) continue;
      EXPECT_EQ(call.sourceDC, offscreen::ImageDC) << "copied from the image";
      EXPECT_EQ(call.source.x, call.place.left) << "from the same place";
      EXPECT_EQ(call.source.y, call.place.top) << "from the same place";
    }
    EXPECT_EQ(copies, 5) << "each rectangle copied once";
    EXPECT_EQ(looks, 2) << "a look between each two of the three groups, none after the last";
    EXPECT_EQ(Partition(CopiesBetweenLooks(), rects), (std::set<std::set<int>>{{0, 3}, {1}, {2, 4}}))
        << "the copies between two looks are one group: A and D, B, C and E";
    EXPECT_EQ(offscreen::Changed.count, 0) << "the rectangles are forgotten once copied";
  }

  offscreen::FreeImage();
  SelectObject(canvasDC, previousCanvas);
  SelectObject(windowDC, previousWindow);
  DeleteObject(canvas);
  DeleteObject(window);
  DeleteDC(canvasDC);
  DeleteDC(windowDC);
  ReleaseDC(nullptr, screen);
}

// A tick of the full-screen saver with the pen near the top-left corner
// stamps balls along the top and the bottom edges, far apart: its copies to
// the window come in at least two groups, with a look between each two and
// none after the last.
TEST_F(HandOverTest, ATickHandsItsGroupsOverOneByOne) {
  if (windowpixels::ScreenDepth() < 15) GTEST_SKIP() << "palette screens draw pixel by pixel";
  cover = windowpixels::ShowCover();
  saver = defsaver::CreateSaverWindow(nullptr, "screensaver", meandra::PatternWindowProc,
                                      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ASSERT_NE(saver, nullptr);
  KillTimer(saver, meandra::DrawTimerId);
  UpdateWindow(saver);
  windowpixels::DispatchPending();
  ASSERT_NE(offscreen::ImageBitmap, nullptr);
  ASSERT_GE(pattern::CanvasHeight, 400) << "room for the top and bottom edges to lie far apart";
  fpucontrol::UseDoublePrecision();
  randomness::RandomState = 31;
  pattern::ChoosePatternParameters();
  pattern::PenX = 20;
  pattern::PenY = 20;
  pattern::Heading = 91;  // on no grid, so the pen keeps it
  pattern::TurnRate = 0;

  // The first tick finds the window's context; the second is recorded on it.
  SendMessageA(saver, WM_TIMER, meandra::DrawTimerId, 0);
  WatchedDC = meandra::WindowDC;
  Recording = true;
  SendMessageA(saver, WM_TIMER, meandra::DrawTimerId, 0);
  Recording = false;
  EXPECT_EQ(meandra::WindowDC, WatchedDC) << "both ticks drew on the same context";

  std::vector<std::vector<RECT>> groups = CopiesBetweenLooks();
  ASSERT_GE(groups.size(), 2u) << "at least one look between copies";
  for (size_t g = 0; g < groups.size(); ++g) EXPECT_FALSE(groups[g].empty()) << "group " << g << " copies something";
  // The groups lie apart: the top one above half the window, the bottom one below it.
  bool top = false, bottom = false;
  for (const auto& group : groups)
    for (const RECT& copied : group) {
      top |= copied.bottom <= pattern::CanvasHeight / 2;
      bottom |= copied.top >= pattern::CanvasHeight / 2;
    }
  EXPECT_TRUE(top && bottom) << "copies along both edges";
}

}  // namespace
