// The saver window's own procedure on real windows under Wine: the desktop
// capture, the tick against the pattern model, repainting, and the messages
// it keeps from the framework.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "defsaver/defsaver.h"
#include "meandra/fpucontrol.h"
#include "meandra/pattern/pattern.h"
#include "meandra/patternwindow.h"
#include "meandra/tunefile.h"
#include "meandra/pattern/random.h"
#include "meandra/pattern/tables.h"
#include "settings/settings.h"
#include "tests/support/imagetarget.h"
#include "tests/support/saverstate.h"
#include "tests/support/windowpixels.h"

namespace {

using imagetarget::CoverColour;
using imagetarget::Image;
using namespace windowpixels;

// ExpectMatchesModel skips every pixel the model marks with this value, so the platform font's
// glyph shapes never have to be predicted.
constexpr uint32_t Unknown = 0xFF000000;  // a model pixel under the credit text
// ModelTick runs PatternStep this many times for one WM_TIMER; if the window drew another number
// of steps per tick, every prediction would miss.
constexpr int32_t StepsATick = 2;          // every timer message draws two steps

class PatternWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saverstate::ResetForFullScreen(1);
    cover = ShowCover();
  }
  void TearDown() override {
    // The saver and host are destroyed only when their fields are set, so a test that destroys the
    // saver itself must also null the field.
    if (saver) DestroyWindow(saver);
    if (host) DestroyWindow(host);
    DestroyWindow(cover);
    DrainQuit();
  }
  // UpdateWindow forces the first WM_PAINT at once, so a grab straight after creation sees the
  // first paint.
  HWND CreateFullScreen() {
    saver = defsaver::CreateSaverWindow(nullptr, "screensaver", meandra::PatternWindowProc,
                                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    UpdateWindow(saver);
    return saver;
  }
  HWND cover = nullptr, saver = nullptr, host = nullptr;
};

// The model of one tick: two steps over what the window shows now, with the
// credit text's own size; its pixels are left out (Unknown) where the
// balls do not cover them, since the font's shapes are the platform's.
std::vector<uint32_t> ModelTick(HWND window, const std::vector<uint32_t>& before) {
  // The model starts from a copy of what the window shows now, and the Image's target writes the
  // pattern's pixels into that copy.
  Image model(pattern::CanvasWidth, pattern::CanvasHeight);
  model.pixels = before;
  HDC dc = GetDC(window);
  SIZE size = {};
  // The text is measured through the window's own DC, so the Unknown block has the size the
  // window's font gives the credit line.
  GetTextExtentPoint32A(dc, tables::CreditLine, tables::CreditLength, &size);
  ReleaseDC(window, dc);
  model.textWidth = size.cx;
  model.textHeight = size.cy;
  for (int32_t step = 0; step < StepsATick; ++step) {
    model.pixelCalls.clear();
    pattern::PixelTarget target = model.target();
    // Instead of glyphs, the credit text's whole box at (x, y) is filled with Unknown; any later
    // put on those pixels replaces Unknown with a real colour, so only the uncovered parts are
    // skipped.
    target.drawText = [](void* context, int32_t x, int32_t y, const char*, int32_t, uint32_t) {
      Image& image = Image::Of(context);
      for (int32_t row = 0; row < image.textHeight; ++row)
        for (int32_t column = 0; column < image.textWidth; ++column) image.put(x + column, y + row, Unknown);
    };
    // PatternStep advances the global pattern state (random state, pen, heading and colours),
    // which is why PredictTick saves and restores all of it around the model.
    pattern::PatternStep(target, settings::MonoColours);
  }
  return model.pixels;
}

// Runs the model from a copy of the pattern's state and puts the state back.
std::vector<uint32_t> PredictTick(HWND window, const std::vector<uint32_t>& before) {
  // Sets double precision so the model's arithmetic runs at the same precision the window's tick
  // is meant to use.
  fpucontrol::UseDoublePrecision();
  // Everything PatternStep may change is saved here, so that the real tick which follows can start
  // from the state the model started from.
  uint32_t state = randomness::RandomState;
  double penX = pattern::PenX, penY = pattern::PenY;
  int32_t heading = pattern::Heading, turnRate = pattern::TurnRate;
  int32_t weights[3] = {pattern::RedWeight, pattern::GreenWeight, pattern::BlueWeight};
  int32_t drifts[3] = {pattern::RedDrift, pattern::GreenDrift, pattern::BlueDrift};
  int32_t creditX = pattern::CreditX;
  std::vector<uint32_t> predicted = ModelTick(window, before);
  // Without this restore, the window's tick would start two steps ahead of the model and draw
  // something else.
  randomness::RandomState = state;
  pattern::PenX = penX;
  pattern::PenY = penY;
  pattern::Heading = heading;
  pattern::TurnRate = turnRate;
  pattern::RedWeight = weights[0], pattern::GreenWeight = weights[1], pattern::BlueWeight = weights[2];
  pattern::RedDrift = drifts[0], pattern::GreenDrift = drifts[1], pattern::BlueDrift = drifts[2];
  pattern::CreditX = creditX;
  return predicted;
}

void ExpectMatchesModel(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& predicted,
                        const std::vector<uint32_t>& before) {
  // Both counts skip Unknown pixels. The check that more than 1000 pixels changed keeps the test
  // from passing when neither the model nor the window drew anything.
  int wrong = 0, changed = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (predicted[i] == Unknown) continue;
    wrong += shown[i] != predicted[i];
    changed += predicted[i] != before[i];
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(changed, 1000);
}

TEST_F(PatternWindowTest, FullScreenCapturesTheDesktopAndTicksAsTheModelPredicts) {
  // Each pass covers one colour mode and creates and destroys its own saver window.
  for (uint8_t mono : {1, 0}) {
    SCOPED_TRACE(mono ? "single" : "two-tone");
    settings::MonoColours = mono;
    // Repaints the cover so the screen shows the picture again once the previous pass's saver
    // window is gone, before the new saver captures the desktop.
    RedrawWindow(cover, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);  // after the last saver window
    ASSERT_TRUE(WaitForScreen(CoverPicture())) << "the screen shows the desktop picture again";
    CreateFullScreen();
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_EQ(pattern::CanvasWidth, width);
    ASSERT_EQ(pattern::CanvasHeight, height);
    // 17 is the ball's side, so the largest pen position still keeps a whole ball on the canvas: a
    // 1024-pixel-wide screen gives 1007.
    EXPECT_EQ(pattern::MaxX, width - 17);
    EXPECT_EQ(pattern::MaxY, height - 17);
    ASSERT_NE(meandra::CanvasBitmap, nullptr);

    // This Image shadows the fixture's cover window handle for the rest of the pass; the
    // RedrawWindow at the top of the next pass sees the handle again.
    Image cover(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) cover.put(x, y, CoverColour(x, y));
    EXPECT_EQ(CountDifferences(GrabCanvas(), cover.pixels), 0) << "the canvas holds the desktop";
    // The first paint is the starting point of the first tick; each later tick starts from what
    // the window showed after the one before.
    std::vector<uint32_t> before = GrabWindow(saver);
    EXPECT_EQ(CountDifferences(before, cover.pixels), 0) << "the first paint shows the canvas";

    // Two ticks, the second from a timer of another identifier.
    for (WPARAM timer : {meandra::DrawTimerId, WPARAM(7)}) {
      // The prediction comes before the message: PredictTick puts the state back, and the real
      // tick then uses the same state.
      std::vector<uint32_t> predicted = PredictTick(saver, before);
      EXPECT_EQ(SendMessageA(saver, WM_TIMER, timer, 0), 0);
      std::vector<uint32_t> after = GrabWindow(saver);
      ExpectMatchesModel(after, predicted, before);
      // Each prediction starts from the window's real pixels, including the credit glyphs the
      // model could not predict.
      before = after;
    }
    EXPECT_EQ(CountDifferences(GrabCanvas(), cover.pixels), 0) << "ticks leave the canvas as captured";

    // A repaint of part of the window puts the desktop back there only.
    RECT part = {100, 80, 300, 260};
    // Invalidating without erasing means the repaint copies the canvas into this rectangle only.
    // Inside it the desktop must return; outside it the last tick's pixels must remain.
    InvalidateRect(saver, &part, FALSE);
    UpdateWindow(saver);
    std::vector<uint32_t> repainted = GrabWindow(saver);
    int wrongInside = 0, wrongOutside = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        size_t i = size_t(y) * width + x;
        bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
        if (inside) wrongInside += repainted[i] != cover.pixels[i];
        else wrongOutside += repainted[i] != before[i];
      }
    EXPECT_EQ(wrongInside, 0);
    EXPECT_EQ(wrongOutside, 0);
    DestroyWindow(saver);
    saver = nullptr;
    DrainQuit();
  }
}

TEST_F(PatternWindowTest, DrawTimerIsIdentifierFiveOnTheWindow) {
  CreateFullScreen();
  MSG message = {};
  // Polls every 5 ms for up to 5 seconds; if no timer message arrives, message stays zeroed and
  // the first expectation fails.
  DWORD end = GetTickCount() + 5000;
  while (!PeekMessageA(&message, saver, WM_TIMER, WM_TIMER, PM_REMOVE) && GetTickCount() < end) Sleep(5);
  EXPECT_EQ(message.message, UINT(WM_TIMER));
  EXPECT_EQ(message.wParam, meandra::DrawTimerId);
}

// The framework hands every message it does not handle to DefWindowProcA,
// which this program imports: swapping the import for a counter shows which
// messages for the saver window reached the framework.
#ifdef _WIN64
#define DEF_WINDOW_PROC_IMPORT "__imp_DefWindowProcA"
#else
// A 32-bit stdcall import carries an extra underscore and @16 for its four 4-byte arguments; the
// 64-bit name has no decoration.
#define DEF_WINDOW_PROC_IMPORT "__imp__DefWindowProcA@16"
#endif
// The assembler label binds this variable to the program's import slot for DefWindowProcA, so
// storing into it redirects every call made through that import.
extern "C" WNDPROC DefWindowProcImport __asm__(DEF_WINDOW_PROC_IMPORT);
WNDPROC RealDefWindowProc;
HWND CountedWindow;
std::vector<UINT> DefaultHandled;

LRESULT CALLBACK CountingDefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only messages for the counted window are recorded, and every call is passed on, so the window
  // behaves as it would without the counter.
  if (window == CountedWindow) DefaultHandled.push_back(message);
  return RealDefWindowProc(window, message, wParam, lParam);
}

void SetDefWindowProcImport(WNDPROC procedure) {
  DWORD protection;
  // The import slot may be read-only, so it is made writable just for the store, and its old
  // protection is put back afterwards.
  VirtualProtect(&DefWindowProcImport, sizeof DefWindowProcImport, PAGE_READWRITE, &protection);
  DefWindowProcImport = procedure;
  VirtualProtect(&DefWindowProcImport, sizeof DefWindowProcImport, protection, &protection);
}

int TimesDefaultHandled(UINT message) {
  int times = 0;
  for (UINT handled : DefaultHandled) times += handled == message;
  return times;
}

TEST_F(PatternWindowTest, KeptMessagesReturnZeroAndNeverReachTheFramework) {
  CreateFullScreen();
  CountedWindow = saver;
  DefaultHandled.clear();
  // The real procedure must be saved before the swap; it is put back before any assertion, so
  // later messages and TearDown use it.
  RealDefWindowProc = DefWindowProcImport;
  SetDefWindowProcImport(CountingDefWindowProc);
  EXPECT_EQ(SendMessageA(saver, WM_TIMER, 5, 0), 0);
  EXPECT_EQ(SendMessageA(saver, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0), 0);
  // Invalidating first gives WM_PAINT an update region, so the GetUpdateRect check afterwards
  // shows that the procedure's own painting validated it.
  InvalidateRect(saver, nullptr, FALSE);
  EXPECT_EQ(SendMessageA(saver, WM_PAINT, 0, 0), 0);
  // WM_USER is the control case: a message the renderer does not keep must reach the counter
  // exactly once.
  SendMessageA(saver, WM_USER, 0, 0);
  SetDefWindowProcImport(RealDefWindowProc);
  EXPECT_FALSE(GetUpdateRect(saver, nullptr, FALSE)) << "painting validated the window";
  EXPECT_EQ(TimesDefaultHandled(WM_USER), 1) << "a message the renderer does not keep reached the framework";
  EXPECT_EQ(TimesDefaultHandled(WM_TIMER), 0);
  EXPECT_EQ(TimesDefaultHandled(MM_MCINOTIFY), 0);
  EXPECT_EQ(TimesDefaultHandled(WM_PAINT), 0);
}

TEST_F(PatternWindowTest, RepeatedDestructionFreesTheCanvasOnceAndLaterMessagesAreHarmless) {
  CreateFullScreen();
  HBITMAP canvas = meandra::CanvasBitmap;
  ASSERT_NE(canvas, nullptr);
  // Sending WM_DESTROY directly leaves the window alive, so it can still be grabbed, painted and
  // sent further messages; the second WM_DESTROY must not delete the bitmap again.
  SendMessageA(saver, WM_DESTROY, 0, 0);
  EXPECT_EQ(meandra::Closing, 1);
  EXPECT_EQ(meandra::CanvasBitmap, nullptr);
  EXPECT_EQ(GetObjectType(canvas), 0u) << "deleted";
  std::vector<uint32_t> shown = GrabWindow(saver);
  SendMessageA(saver, WM_DESTROY, 0, 0);
  InvalidateRect(saver, nullptr, FALSE);
  UpdateWindow(saver);
  EXPECT_FALSE(GetUpdateRect(saver, nullptr, FALSE)) << "a paint without canvas still validates";
  EXPECT_EQ(CountDifferences(GrabWindow(saver), shown), 0) << "and leaves the window as it was";
  EXPECT_EQ(SendMessageA(saver, WM_TIMER, 5, 0), 0);
  MSG quit;
  // A WM_QUIT in the queue shows that WM_DESTROY was also passed on to the framework, which posted
  // it.
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "destruction still reached the framework";
}

TEST_F(PatternWindowTest, PreviewShrinksTheWholeScreenIntoTheWindow) {
  RECT place = {300, 200, 300 + 152, 200 + 112};
  host = ShowPreviewHost(place);
  ASSERT_TRUE(WaitForScreen(CoverPicture(&place))) << "the screen shows the desktop and the preview's host";
  int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // The same shrinking of the screen as it is now, for comparison.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  // The expected picture shrinks the whole screen into 152 by 112, as the preview's canvas should,
  // so the two can be compared pixel by pixel.
  HBITMAP expected = CreateCompatibleBitmap(screen, 152, 112);
  HGDIOBJ previous = SelectObject(memory, expected);
  StretchBlt(memory, 0, 0, 152, 112, screen, 0, 0, screenWidth, screenHeight, SRCCOPY);
  std::vector<uint32_t> shrunk = Grab(memory, 0, 0, 152, 112);
  // The old bitmap is selected back before deletion, because a bitmap still selected into a DC
  // cannot be deleted.
  SelectObject(memory, previous);
  DeleteObject(expected);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);

  defsaver::IsPreview = 1;
  saver = defsaver::CreateSaverWindow(host, "screensaver", meandra::PatternWindowProc, nullptr);
  UpdateWindow(saver);
  EXPECT_EQ(pattern::CanvasWidth, 152);
  EXPECT_EQ(pattern::CanvasHeight, 112);
  // These are 152 − 17 and 112 − 17: the ball's side taken from the preview's size.
  EXPECT_EQ(pattern::MaxX, 135);
  EXPECT_EQ(pattern::MaxY, 95);
  EXPECT_EQ(CountDifferences(GrabCanvas(), shrunk), 0);
  std::vector<uint32_t> before = GrabWindow(saver);
  EXPECT_EQ(CountDifferences(before, shrunk), 0);
  std::vector<uint32_t> predicted = PredictTick(saver, before);
  EXPECT_EQ(SendMessageA(saver, WM_TIMER, 5, 0), 0);
  ExpectMatchesModel(GrabWindow(saver), predicted, before);
}

}  // namespace
