#include "meandra/patternwindow.h"

#include <mmsystem.h>

#include "defsaver/defsaver.h"
#include "meandra/pattern/drawingpath.h"
#include "meandra/fpucontrol.h"
#include "meandra/gditarget.h"
#include "meandra/offscreen.h"
#include "meandra/pattern/pattern.h"
#include "meandra/randomclock.h"
#include "meandra/tunefile.h"
#include "settings/settings.h"

namespace meandra {

int32_t ScreenWidth;
int32_t ScreenHeight;
HBITMAP CanvasBitmap;
HDC WindowDC;
HDC MemoryDC;
uint8_t DrawPerPixel;

namespace {

using pattern::CanvasHeight;
using pattern::CanvasWidth;

// The saver window's own device context (its class is CS_OWNDC), taken at
// the first tick and kept until the window's destruction, so that a tick
// needs no trip to the server for it.
HWND KeptWindow;
HDC KeptDC;

// The screen's bits a pixel that the canvas and the drawing path were
// chosen for: at creation, at a change of display, or at the preview's tick
// that found them changed.
int32_t ScreenBitsSeen;

// The canvas in the screen's own format: a compatible bitmap, except on
// high-colour screens, where a compatible bitmap may keep fewer bits than the
// screen shows (5-5-5 where the screen has 5-6-5) and lose a bit of green
// from the desktop picture; 5-6-5 pixels hold either kind of screen's exactly.
HBITMAP CreateCanvasBitmap(HDC screenDC, int32_t bitsPerPixel) {
  if (!drawingpath::KeepsHighColourCanvas(bitsPerPixel))
    return CreateCompatibleBitmap(screenDC, CanvasWidth, CanvasHeight);
  void* bits;
  return offscreen::CreateHighColourBitmap(screenDC, CanvasWidth, CanvasHeight, &bits);
}

// The off-screen image for a screen of bitsPerPixel, made from the canvas
// selected into canvasDC; none where the path is per pixel or the image
// cannot be made.
void ChooseImage(HDC screenDC, HDC canvasDC, int32_t bitsPerPixel) {
  offscreen::FreeImage();
  drawingpath::Path path = drawingpath::ChoosePath(bitsPerPixel, DrawPerPixel != 0);
  if (path != drawingpath::PerPixel) offscreen::CreateImage(path, screenDC, canvasDC, CanvasWidth, CanvasHeight);
}

// Where the full-screen canvas lies on the screen.
defsaver::ScreenRect CanvasRect() {
  return defsaver::CoveredRect(defsaver::SaverPlacement, ScreenWidth, ScreenHeight);
}

// Copies the desktop into a new canvas: one to one full-screen (the primary
// screen, or every monitor where the window covers them all), shrunk into
// the window in the preview.
void CreateCanvas(HWND window) {
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  POINT source = {0, 0};
  if (defsaver::IsPreview) {
    RECT client = {};
    GetClientRect(window, &client);
    CanvasWidth = client.right;
    CanvasHeight = client.bottom;
  } else {
    defsaver::ScreenRect covered = CanvasRect();
    CanvasWidth = covered.width;
    CanvasHeight = covered.height;
    source.x = covered.left;
    source.y = covered.top;
  }
  WindowDC = GetDC(nullptr);
  MemoryDC = CreateCompatibleDC(WindowDC);
  ScreenBitsSeen = offscreen::ScreenBits(WindowDC);
  CanvasBitmap = CreateCanvasBitmap(WindowDC, ScreenBitsSeen);
  if (CanvasBitmap != nullptr) {
    HGDIOBJ previous = SelectObject(MemoryDC, CanvasBitmap);
    if (defsaver::IsPreview) {
      StretchBlt(MemoryDC, 0, 0, CanvasWidth, CanvasHeight, WindowDC, 0, 0, ScreenWidth, ScreenHeight, SRCCOPY);
    } else {
      BitBlt(MemoryDC, 0, 0, CanvasWidth, CanvasHeight, WindowDC, source.x, source.y, SRCCOPY);
    }
    ChooseImage(WindowDC, MemoryDC, ScreenBitsSeen);
    SelectObject(MemoryDC, previous);
  }
  DeleteDC(MemoryDC);
  ReleaseDC(nullptr, WindowDC);
}

void StartDrawing(HWND window) {
  pattern::SetDrawingLimits();
  SetTimer(window, DrawTimerId, defsaver::IsPreview ? PreviewInterval : SaverInterval, nullptr);
}

// Deleted once only; the handle is cleared so that later messages find no canvas.
void FreeCanvas() {
  offscreen::FreeImage();
  if (CanvasBitmap == nullptr) return;
  DeleteObject(CanvasBitmap);
  CanvasBitmap = nullptr;
}

// A canvas of the new rectangle's size that holds the old picture where it
// was on the screen and black where the picture has nothing: the screen now
// shows the saver, so nothing is captured again. The image is made anew
// from it afterwards; without a canvas the window shows its black background.
void MoveCanvas(const defsaver::ScreenRect& old, const defsaver::ScreenRect& now) {
  offscreen::FreeImage();
  CanvasWidth = now.width;
  CanvasHeight = now.height;
  WindowDC = GetDC(nullptr);
  MemoryDC = CreateCompatibleDC(WindowDC);
  HDC oldDC = CreateCompatibleDC(WindowDC);
  HBITMAP moved = CreateCanvasBitmap(WindowDC, ScreenBitsSeen);
  if (moved != nullptr) {
    HGDIOBJ previous = SelectObject(MemoryDC, moved);
    BitBlt(MemoryDC, 0, 0, now.width, now.height, nullptr, 0, 0, BLACKNESS);
    if (CanvasBitmap != nullptr) {
      HGDIOBJ oldPrevious = SelectObject(oldDC, CanvasBitmap);
      BitBlt(MemoryDC, old.left - now.left, old.top - now.top, old.width, old.height, oldDC, 0, 0, SRCCOPY);
      SelectObject(oldDC, oldPrevious);
    }
    SelectObject(MemoryDC, previous);
  }
  DeleteDC(oldDC);
  DeleteDC(MemoryDC);
  ReleaseDC(nullptr, WindowDC);
  if (CanvasBitmap != nullptr) DeleteObject(CanvasBitmap);
  CanvasBitmap = moved;
}

// The monitors' layout changed: the window covers the new virtual screen,
// the desktop picture stays where it was on the screen, and the pattern goes
// on, about the new canvas's centre. The saver never ends for this.
void FollowLayout(HWND window) {
  defsaver::ScreenRect old = CanvasRect();
  defsaver::CoverScreenAgain(window);
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  defsaver::ScreenRect now = CanvasRect();
  if (now == old) return;
  MoveCanvas(old, now);
  pattern::MoveFrame(old.left - now.left, old.top - now.top, now.width, now.height);
}

LRESULT HandleCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  randomness::SeedFromClock();
  CreateCanvas(window);
  fpucontrol::UseDoublePrecision();
  pattern::ChoosePatternParameters();
  WriteTuneFile(window);
  StartDrawing(window);
  return defsaver::SaverWindowProc(window, message, wParam, lParam);
}

// The whole canvas is copied; the platform confines it to the region to be
// repainted, and the off-screen image gets the same. Without a canvas the
// region is only validated.
LRESULT PaintCanvas(HWND window) {
  offscreen::NoteRepaint(window);
  PAINTSTRUCT paint;
  HDC paintDC = BeginPaint(window, &paint);
  if (CanvasBitmap != nullptr) {
    MemoryDC = CreateCompatibleDC(paintDC);
    HGDIOBJ previous = SelectObject(MemoryDC, CanvasBitmap);
    BitBlt(paintDC, 0, 0, CanvasWidth, CanvasHeight, MemoryDC, 0, 0, SRCCOPY);
    offscreen::PutBackCanvas(MemoryDC);
    SelectObject(MemoryDC, previous);
    DeleteDC(MemoryDC);
  }
  EndPaint(window, &paint);
  return 0;
}

void RunSteps(const pattern::PixelTarget& target) {
  for (int step = 0; step < StepsPerTick; ++step) pattern::PatternStep(target, settings::MonoColours);
}

HDC TickDC(HWND window) {
  if (KeptDC == nullptr || KeptWindow != window) {
    KeptDC = GetDC(window);
    KeptWindow = window;
  }
  return KeptDC;
}

void ReleaseKeptDC(HWND window) {
  if (KeptDC != nullptr && KeptWindow == window) ReleaseDC(window, KeptDC);
  KeptDC = nullptr;
  KeptWindow = nullptr;
}

// The screen now has another colour depth (bitsPerPixel; 0 reads it from the
// screen), or the canvas was moved: the drawing path is chosen again, and the
// image, if any, made anew from the canvas in the new format. The whole
// window is repainted from the canvas, as the platform repaints everything
// after a change of mode, so that window and image agree again; the pattern
// grows on over it.
void ChooseImageAgain(HWND window, int32_t bitsPerPixel) {
  if (CanvasBitmap != nullptr) {
    WindowDC = GetDC(nullptr);
    MemoryDC = CreateCompatibleDC(WindowDC);
    HGDIOBJ previous = SelectObject(MemoryDC, CanvasBitmap);
    ScreenBitsSeen = bitsPerPixel != 0 ? bitsPerPixel : offscreen::ScreenBits(WindowDC);
    ChooseImage(WindowDC, MemoryDC, ScreenBitsSeen);
    SelectObject(MemoryDC, previous);
    DeleteDC(MemoryDC);
    ReleaseDC(nullptr, WindowDC);
  }
  InvalidateRect(window, nullptr, FALSE);
}

// The preview is a child window, and a change of display mode is announced
// to top-level windows only: the screen's depth, asked of the kept context,
// tells it at the tick, before anything reaches the window. The full-screen
// window is told, and spared the question, which costs some 60 µs a tick
// under Wine (measured on Xvfb: it reads its display settings anew).
void FollowScreenDepth(HWND window, HDC windowDC) {
  if (!defsaver::IsPreview) return;
  int32_t bits = offscreen::ScreenBits(windowDC);
  if (bits != ScreenBitsSeen) ChooseImageAgain(window, bits);
}

// Draws into the off-screen image and copies what changed, or else straight
// onto the window. The canvas is not touched, so a tick after destruction
// (which freed the image) is harmless.
LRESULT RunTick(HWND window) {
  fpucontrol::UseDoublePrecision();
  HDC windowDC = TickDC(window);
  FollowScreenDepth(window, windowDC);
  WindowDC = windowDC;
  if (offscreen::ImageBitmap != nullptr) {
    RunSteps(offscreen::ImageTarget());
    offscreen::CopyChanged(WindowDC);
  } else {
    RunSteps(gditarget::DeviceTarget(WindowDC));
  }
  return 0;
}

// The screen now has another colour depth (wParam bits a pixel; 0 where the
// mouse rule sends the message, and the depth is then read from the screen)
// or another layout: the full-screen window follows the layout, and the
// drawing path is chosen again.
LRESULT HandleDisplayChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!defsaver::IsPreview) FollowLayout(window);
  ChooseImageAgain(window, static_cast<int32_t>(wParam));
  return defsaver::SaverWindowProc(window, message, wParam, lParam);
}

LRESULT HandleDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Closing = 1;
  StopTuneForClose();
  EraseTuneFile();
  FreeCanvas();
  ReleaseKeptDC(window);
  return defsaver::SaverWindowProc(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK PatternWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return HandleCreate(window, message, wParam, lParam);
    case WM_DESTROY:
      return HandleDestroy(window, message, wParam, lParam);
    case WM_PAINT:
      return PaintCanvas(window);
    case WM_TIMER:
      return RunTick(window);
    case MM_MCINOTIFY:
      return RestartTune(window);
    case WM_DISPLAYCHANGE:
      return HandleDisplayChange(window, message, wParam, lParam);
    default:
      return defsaver::SaverWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace meandra
