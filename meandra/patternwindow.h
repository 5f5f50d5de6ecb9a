// The saver window's own window procedure: the desktop picture (the canvas)
// and the pattern drawn over it.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace meandra {

// The primary screen's size, read at creation and after a change of layout.
extern int32_t ScreenWidth;
extern int32_t ScreenHeight;
// The desktop as it was at creation, CanvasWidth x CanvasHeight (after a
// change of layout, moved into the new virtual screen's size with black
// around it); 0 before creation and again once destruction has deleted it.
extern HBITMAP CanvasBitmap;
// Scratch contexts: MemoryDC and the screen's context in WindowDC are valid
// only while one message is handled; during a tick WindowDC is the saver
// window's own context, which is kept from tick to tick.
extern HDC WindowDC;
extern HDC MemoryDC;
// Read at creation and at a change of display mode: nonzero draws every
// pixel straight onto the window, one platform call each, instead of through
// the off-screen image. The reference that the faster path is checked and
// timed against.
extern uint8_t DrawPerPixel;

constexpr UINT_PTR DrawTimerId = 5;
constexpr UINT SaverInterval = 40;    // ms between ticks, full-screen
constexpr UINT PreviewInterval = 70;  // ms between ticks, in the preview
constexpr int StepsPerTick = 2;

LRESULT CALLBACK PatternWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace meandra
