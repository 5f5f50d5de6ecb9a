#include "defsaver/defsaver.h"

namespace defsaver {

HINSTANCE ModuleInstance;
uint8_t SaverMode;
uint8_t IsPreview;
HWND ParentWindow;
HWND SaverWindow;
uint8_t FirstMoveSeen;
POINT StartCursorPos;
FullScreenPlacement SaverPlacement;

namespace {

constexpr UINT SaverClassStyle = CS_OWNDC | CS_SAVEBITS;

void RecordCursorPosition() {
  FirstMoveSeen = 0;
  GetCursorPos(&StartCursorPos);
}

// The virtual screen is read only where there are several monitors, so that
// a one-monitor run makes the same calls as ever but this one.
MonitorMetrics ReadMonitorMetrics() {
  MonitorMetrics metrics = {};
  metrics.monitorCount = GetSystemMetrics(SM_CMONITORS);
  if (metrics.monitorCount > 1) {
    metrics.virtualLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    metrics.virtualTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    metrics.virtualWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    metrics.virtualHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  }
  return metrics;
}

// Whether the monitors now call for another placement than the window has;
// the preview's placement follows its parent, not the monitors.
bool LayoutChanged() {
  if (IsPreview) return false;
  return !(ChooseFullScreenPlacement(ReadMonitorMetrics()) == SaverPlacement);
}

// The client origin is read from the window each time: the system may have
// moved it since it was placed (after a display change, say).
void HandleMouseMove(HWND window, LPARAM lParam) {
  if (!FirstMoveSeen) {
    FirstMoveSeen = 1;
    return;
  }
  CursorPoint start = {StartCursorPos.x, StartCursorPos.y};
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  CursorPoint clientOrigin = {origin.x, origin.y};
  if (!IsBeyondTolerance(start, static_cast<uint32_t>(lParam), clientOrigin)) return;
  // A change of layout can put the pointer on another monitor before the
  // change is announced, if ever: such a move starts the same following of
  // the layout as WM_DISPLAYCHANGE, instead of ending the saver.
  if (LayoutChanged()) {
    SendMessageA(window, WM_DISPLAYCHANGE, 0, 0);
    return;
  }
  VerifyPasswordAndClose();
}

// No pointer over the saver, except while a password prompt is open: the
// default handling then shows the one the prompt needs.
LRESULT HandleSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  if (PasswordPromptOpen) return DefWindowProcA(window, WM_SETCURSOR, wParam, lParam);
  SetCursor(nullptr);
  return 0;
}

// A change of the monitors' layout can move the pointer (off a monitor that
// went away) and the window under it: the mouse rule starts over from where
// the pointer is now, as after a refused password prompt, so that a change
// never ends the saver.
LRESULT HandleDisplayChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RecordCursorPosition();
  return DefWindowProcA(window, message, wParam, lParam);
}

// The process is aware of each monitor's scale (its manifest), so the
// window's rectangle is in physical pixels on every monitor. It moves only
// where the saver moves it, to the virtual screen after a change of layout;
// WM_DPICHANGED, which suggests a rectangle scaled for a monitor's new scale,
// is left to the default handling, which does not move the window.
HWND CreateFullScreenWindow(const char* className) {
  SaverPlacement = ChooseFullScreenPlacement(ReadMonitorMetrics());
  if (!SaverPlacement.coversVirtualScreen)
    return CreateWindowExA(WS_EX_TOPMOST, className, nullptr, WS_POPUP | WS_VISIBLE | WS_MAXIMIZE, 0, 0, 0, 0,
                           nullptr, nullptr, ModuleInstance, nullptr);
  return CreateWindowExA(WS_EX_TOPMOST, className, nullptr, WS_POPUP | WS_VISIBLE, SaverPlacement.left,
                         SaverPlacement.top, SaverPlacement.width, SaverPlacement.height, nullptr, nullptr,
                         ModuleInstance, nullptr);
}

}  // namespace

void CoverScreenAgain(HWND window) {
  SaverPlacement = ChooseFullScreenPlacement(ReadMonitorMetrics());
  ScreenRect covered =
      CoveredRect(SaverPlacement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  MoveWindow(window, covered.left, covered.top, covered.width, covered.height, FALSE);
}

void ParseCommandLine() {
  ModeChoice choice = ChooseMode(GetCommandLineA());
  SaverMode = choice.mode;
  IsPreview = choice.isPreview;
  ParentWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(choice.parentWindow));
  if (choice.ownerIsForeground) ParentWindow = GetForegroundWindow();
}

HWND CreateSaverWindow(HWND parent, const char* className, WNDPROC windowProc, HBRUSH background) {
  WNDCLASSA windowClass = {};
  windowClass.style = SaverClassStyle;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = ModuleInstance;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  RegisterClassA(&windowClass);

  HWND window;
  if (parent != nullptr) {
    SaverPlacement = FullScreenPlacement{};
    RECT parentRect = {};
    GetWindowRect(parent, &parentRect);
    window = CreateWindowExA(0, className, nullptr, WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                             parentRect.right - parentRect.left, parentRect.bottom - parentRect.top,
                             parent, nullptr, ModuleInstance, nullptr);
  } else {
    window = CreateFullScreenWindow(className);
  }
  if (window == nullptr) ExitProcess(0);
  return window;
}

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      RecordCursorPosition();
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_SETCURSOR:
      return HandleSetCursor(window, wParam, lParam);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      VerifyPasswordAndClose();
      return 0;
    case WM_MOUSEMOVE:
      HandleMouseMove(window, lParam);
      return 0;
    case WM_DISPLAYCHANGE:
      return HandleDisplayChange(window, message, wParam, lParam);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace defsaver
