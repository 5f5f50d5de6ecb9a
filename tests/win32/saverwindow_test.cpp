// The framework's window and input rules on real windows under Wine.
#include <gtest/gtest.h>

#include <string>

#include "defsaver/defsaver.h"

namespace {

// Window class name for every window these tests create; the first test looks it up under
// ModuleInstance to check what CreateSaverWindow registered.
const char TestClass[] = "saverwindow_test";

// Removes a posted WM_DESTROY, if any, and says whether there was one.
bool TakePostedDestroy(HWND window) {
  MSG message;
  // The filter covers this window and only WM_DESTROY, so each call removes at most one queued
  // destroy; tests read a true result as the saver having chosen to close.
  return PeekMessageA(&message, window, WM_DESTROY, WM_DESTROY, PM_REMOVE) != 0;
}

// MAKELPARAM puts x in the low word and y in the high word, the layout of mouse message
// coordinates, so At(900, 700) is client point (900, 700).
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

class SaverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before CreateSaverWindow, because the class is looked up later under this same module
    // handle.
    defsaver::ModuleInstance = GetModuleHandleA(nullptr);
    defsaver::IsWindowsNT = 1;
    // The cursor is placed before the window exists, so CreationRecordsTheCursor can see creation
    // copy (300, 200) into StartCursorPos.
    SetCursorPos(300, 200);
    window = defsaver::CreateSaverWindow(nullptr, TestClass, defsaver::SaverWindowProc, nullptr);
    defsaver::SaverWindow = window;
    // Clears any destroy left in the queue by creation, so a destroy found later came from the
    // test's own messages.
    TakePostedDestroy(window);
  }
  void TearDown() override { DestroyWindow(window); }

  // Calls the procedure directly rather than through SendMessage, so the result is the procedure's
  // own; anything it posts stays queued for TakePostedDestroy.
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return defsaver::SaverWindowProc(window, message, wParam, lParam);
  }

  HWND window = nullptr;
};

TEST_F(SaverWindowTest, FullScreenFormIsATopMostPopup) {
  LONG style = GetWindowLongA(window, GWL_STYLE);
  EXPECT_EQ(style & (WS_POPUP | WS_VISIBLE | WS_MAXIMIZE), WS_POPUP | WS_VISIBLE | WS_MAXIMIZE);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  WNDCLASSA windowClass;
  ASSERT_TRUE(GetClassInfoA(defsaver::ModuleInstance, TestClass, &windowClass));
  // Exact equality: the class may carry no style bits other than these two.
  EXPECT_EQ(windowClass.style, static_cast<UINT>(CS_OWNDC | CS_SAVEBITS));
  // No class cursor; the cursor is hidden through WM_SETCURSOR instead, as
  // CursorIsHiddenAndDestroyEndsTheLoop checks.
  EXPECT_EQ(windowClass.hCursor, nullptr);
  EXPECT_EQ(windowClass.hIcon, nullptr);
}

TEST_F(SaverWindowTest, CreationRecordsTheCursor) {
  EXPECT_EQ(defsaver::FirstMoveSeen, 0);
  EXPECT_EQ(defsaver::StartCursorPos.x, 300);
  EXPECT_EQ(defsaver::StartCursorPos.y, 200);
}

TEST_F(SaverWindowTest, FirstMoveIsSwallowedWhereverItGoes) {
  EXPECT_EQ(Send(WM_MOUSEMOVE, 0, At(900, 700)), 0);
  EXPECT_FALSE(TakePostedDestroy(window));
  EXPECT_EQ(defsaver::FirstMoveSeen, 1);
  // Later moves are measured from StartCursorPos (300, 200), not from the swallowed (900, 700): 4
  // pixels on each axis stays, and (300, 205), 5 pixels down, closes.
  Send(WM_MOUSEMOVE, 0, At(304, 196));
  EXPECT_FALSE(TakePostedDestroy(window));
  Send(WM_MOUSEMOVE, 0, At(300, 205));
  EXPECT_TRUE(TakePostedDestroy(window));
}

// A move is measured where the window is now: the system may move it after
// it was placed (a display change, say), and a move of a pixel must not then
// end the saver.
TEST_F(SaverWindowTest, MovesAreMeasuredWhereTheWindowIsNow) {
  // A popup has no frame, so after this move the client origin on the screen is (120, 70), which
  // the next lines confirm.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 120, 70, 640, 480, SWP_NOZORDER | SWP_NOACTIVATE));
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  ASSERT_EQ(origin.x, 120);
  ASSERT_EQ(origin.y, 70);
  // The first move is swallowed wherever it lands, so the measured moves start with the next one.
  Send(WM_MOUSEMOVE, 0, At(0, 0));
  // The cursor at (301, 200) and (296, 204) on the screen: within 4 pixels.
  Send(WM_MOUSEMOVE, 0, At(181, 130));
  // Client (181, 130) plus the origin (120, 70) gives screen (301, 200).
  EXPECT_FALSE(TakePostedDestroy(window));
  Send(WM_MOUSEMOVE, 0, At(176, 134));
  EXPECT_FALSE(TakePostedDestroy(window));
  // (305, 200): 5 pixels away.
  Send(WM_MOUSEMOVE, 0, At(185, 130));
  EXPECT_TRUE(TakePostedDestroy(window));
}

TEST_F(SaverWindowTest, CloseEventsAndOtherInput) {
  struct Case {
    UINT message;
    bool closes;
  } cases[] = {
      {WM_KEYDOWN, true},     {WM_SYSKEYDOWN, true},  {WM_LBUTTONDOWN, true}, {WM_RBUTTONDOWN, true},
      {WM_MBUTTONDOWN, true}, {WM_KEYUP, false},      {WM_SYSKEYUP, false},   {WM_LBUTTONUP, false},
      {WM_RBUTTONUP, false},  {WM_MBUTTONUP, false},  {WM_MOUSEWHEEL, false}, {WM_ACTIVATE, false},
      {WM_CHAR, false},
  };
  for (const Case& c : cases) {
    // Every message goes with zero wParam and lParam; taking the destroy after each one keeps a
    // close from carrying over into the next case.
    Send(c.message);
    EXPECT_EQ(TakePostedDestroy(window), c.closes) << "message " << c.message;
  }
}

TEST_F(SaverWindowTest, CursorIsHiddenAndDestroyEndsTheLoop) {
  // HTCLIENT in the low word, as the system sends it when the cursor is over the client area; the
  // procedure returns 0 and leaves no cursor set.
  EXPECT_EQ(Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
  EXPECT_EQ(GetCursor(), nullptr);
  EXPECT_EQ(Send(WM_DESTROY), 0);
  MSG message;
  // WM_QUIT belongs to no window, so the peek is not filtered by window; an exit code of 0 ends
  // the loop normally.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 0u);
}

TEST_F(SaverWindowTest, WithoutAPasswordSettingAClosePassesOnEveryPlatform) {
  // No "ScreenSaveUsePassword" is set in the tests' prefix.
  for (uint8_t nt : {1, 0}) {
    defsaver::IsWindowsNT = nt;
    EXPECT_EQ(defsaver::VerifyPasswordAndClose(), 1);
    EXPECT_TRUE(TakePostedDestroy(window));
  }
}

TEST(PreviewForm, FillsTheParentsWindowRectangle) {
  defsaver::ModuleInstance = GetModuleHandleA(nullptr);
  // A visible top-level parent, 152 by 112 at (50, 60), standing in for the window that hosts a
  // preview.
  HWND parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 152, 112, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  HWND preview = defsaver::CreateSaverWindow(parent, TestClass, defsaver::SaverWindowProc, nullptr);
  EXPECT_EQ(GetParent(preview), parent);
  LONG style = GetWindowLongA(preview, GWL_STYLE);
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | WS_DISABLED), WS_CHILD | WS_VISIBLE | WS_DISABLED);
  RECT rect;
  GetWindowRect(preview, &rect);
  // The preview's outer size equals the parent's whole window size, and its corner sits at the
  // parent's client origin.
  EXPECT_EQ(rect.right - rect.left, 152);
  EXPECT_EQ(rect.bottom - rect.top, 112);
  POINT origin = {0, 0};
  ClientToScreen(parent, &origin);
  EXPECT_EQ(rect.left, origin.x);
  EXPECT_EQ(rect.top, origin.y);
  DestroyWindow(parent);
  // Destroying the parent also destroys the child, so the preview needs no cleanup of its own.
  EXPECT_FALSE(IsWindow(preview));
}

TEST(SystemFilePath, NamesAFileInTheSystemDirectory) {
  char directory[MAX_PATH];
  UINT length = GetSystemDirectoryA(directory, sizeof directory);
  char path[MAX_PATH];
  ASSERT_TRUE(defsaver::SystemFilePath("PASSWORD.CPL", path, sizeof path));
  EXPECT_EQ(std::string(path), std::string(directory, length) + "\\PASSWORD.CPL");
  char small[8];
  // Eight bytes cannot hold the system directory and the name, so the call reports failure.
  EXPECT_FALSE(defsaver::SystemFilePath("PASSWORD.CPL", small, sizeof small));
  char exact[MAX_PATH];
  // The backslash and "PASSWORD.CPL" add 13 characters, so a buffer of length + 13 has no room for
  // the terminating null and length + 14 is the smallest that fits.
  EXPECT_FALSE(defsaver::SystemFilePath("PASSWORD.CPL", exact, length + 13));
  EXPECT_TRUE(defsaver::SystemFilePath("PASSWORD.CPL", exact, length + 14));
}

}  // namespace
