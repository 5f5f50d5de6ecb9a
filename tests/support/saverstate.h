// The saver's run-time settings as a full-screen start on Windows NT with the
// sound off leaves them, for the Win32 tests that make saver windows: each
// test starts from the same state whatever the one before it changed.
#pragma once
#include <windows.h>
#include <stdint.h>

#include <gtest/gtest.h>

#include "defsaver/defsaver.h"
#include "meandra/patternwindow.h"
#include "meandra/tunefile.h"
#include "settings/settings.h"

namespace saverstate {

inline void ResetForFullScreen(uint8_t monoColours) {
  defsaver::ModuleInstance = GetModuleHandleA(nullptr);
  defsaver::IsWindowsNT = 1;
  defsaver::IsPreview = 0;
  meandra::Closing = 0;
  meandra::DrawPerPixel = 0;
  settings::SoundOn = 0;
  settings::MonoColours = monoColours;
}

// A key on the saver window, as the user presses it: the close it approves
// is dispatched, and the quit message that ends the run must follow.
inline void PressKeyToEnd(HWND saver) {
  SendMessageA(saver, WM_KEYDOWN, VK_SPACE, 0);
  MSG destroy;
  ASSERT_TRUE(PeekMessageA(&destroy, saver, WM_DESTROY, WM_DESTROY, PM_REMOVE)) << "the key approved the close";
  DispatchMessageA(&destroy);
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the key ended the run";
}

}  // namespace saverstate
