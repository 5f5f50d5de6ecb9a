// The least a full-screen saver can do: a top-most window over the whole
// screen, painted black, with a 40 ms timer. The benchmark measures the
// saver's cost beside this program's.
//   floor          the timer does nothing
//   floor square   the timer inverts one ball-sized square in the middle of
//                  the screen: the least a program that changes the screen
//                  at every tick can cost
//   floor sixteen  the timer copies a shaded ball-sized image from a memory
//                  bitmap to sixteen places, the saver's two steps of eight
//                  mirrored balls, which move at every tick as the saver's
//                  do; the platform hands the drawing to the display when
//                  the message loop waits: the plain way of the saver's
//                  changes
#include <windows.h>

namespace {

constexpr UINT_PTR TimerId = 1;
constexpr UINT Interval = 40;
constexpr int BallSide = 17;  // the saver's ball
constexpr int StepsPerTick = 2;
// A step's move, as the saver's pen moves about 6 across and 4.5 down.
constexpr int StepAcross = 6;
constexpr int StepDown = 4;

enum Mode { TimerOnly, Square, Sixteen };

Mode ChosenMode;
int ScreenWidth, ScreenHeight;
int MaxX, MaxY;  // the farthest a ball's top left corner goes
int PenX, PenY;
// The class is CS_OWNDC, so the window's context is taken once, as the saver does.
HDC WindowDC;
HDC BallDC;  // holds the shaded ball

void InvertSquare() {
  PatBlt(WindowDC, (ScreenWidth - BallSide) / 2, (ScreenHeight - BallSide) / 2, BallSide, BallSide, DSTINVERT);
}

// The ball shaded from white at its centre to blue at its edge, once.
void MakeBall() {
  BallDC = CreateCompatibleDC(WindowDC);
  SelectObject(BallDC, CreateCompatibleBitmap(WindowDC, BallSide, BallSide));
  for (int y = 0; y < BallSide; ++y)
    for (int x = 0; x < BallSide; ++x) {
      int distance = (x - BallSide / 2) * (x - BallSide / 2) + (y - BallSide / 2) * (y - BallSide / 2);
      int shade = 255 - distance * 3;
      if (shade < 0) shade = 0;
      SetPixelV(BallDC, x, y, RGB(shade, shade, 255));
    }
}

// v reflected into 0..limit, as the saver folds its pen.
int Fold(int v, int limit) {
  if (limit < 1) return 0;
  int period = 2 * limit;
  v %= period;
  if (v < 0) v += period;
  return v > limit ? period - v : v;
}

void CopyBall(int x, int y) { BitBlt(WindowDC, x, y, BallSide, BallSide, BallDC, 0, 0, SRCCOPY); }

// The ball at (x, y) and its images in the centre lines.
void CopyFourfold(int x, int y) {
  CopyBall(x, y);
  CopyBall(MaxX - x, y);
  CopyBall(MaxX - x, MaxY - y);
  CopyBall(x, MaxY - y);
}

// A step's eight balls: the pen's fourfold, and the fourfold of its diagonal
// image (x and y swapped, scaled for 4:3); then the pen moves.
void CopySteps() {
  for (int step = 0; step < StepsPerTick; ++step) {
    int x = Fold(PenX, MaxX), y = Fold(PenY, MaxY);
    CopyFourfold(x, y);
    CopyFourfold(4 * (MaxY - y) / 3, 3 * x / 4);
    PenX += StepAcross;
    PenY += StepDown;
  }
}

void RunTick(HWND window) {
  if (ChosenMode == TimerOnly) return;
  if (WindowDC == nullptr) {
    WindowDC = GetDC(window);
    if (ChosenMode == Sixteen) MakeBall();
  }
  if (ChosenMode == Square) InvertSquare();
  else CopySteps();
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      RunTick(window);
      return 0;
    case WM_KEYDOWN:
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

bool EndsWith(const char* text, const char* tail) {
  int textLength = lstrlenA(text), tailLength = lstrlenA(tail);
  return textLength >= tailLength && lstrcmpA(text + textLength - tailLength, tail) == 0;
}

// Whether the last word of the command line, quoted or not, is word.
bool AskedFor(const char* commandLine, const char* word) {
  char plain[16] = " ", quoted[16] = " \"";
  lstrcatA(plain, word);
  lstrcatA(lstrcatA(quoted, word), "\"");
  return EndsWith(commandLine, plain) || EndsWith(commandLine, quoted);
}

}  // namespace

extern "C" void __stdcall FloorEntry() {
  const char* commandLine = GetCommandLineA();
  ChosenMode = AskedFor(commandLine, "square") ? Square : AskedFor(commandLine, "sixteen") ? Sixteen : TimerOnly;
  ScreenWidth = GetSystemMetrics(SM_CXSCREEN);
  ScreenHeight = GetSystemMetrics(SM_CYSCREEN);
  MaxX = ScreenWidth - BallSide;
  MaxY = ScreenHeight - BallSide;
  PenX = ScreenWidth / 4;
  PenY = ScreenHeight / 4;
  WNDCLASSA windowClass = {};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = FloorProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "floor";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(WS_EX_TOPMOST, "floor", "", WS_POPUP | WS_VISIBLE, 0, 0, ScreenWidth, ScreenHeight,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
  SetTimer(window, TimerId, Interval, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  ExitProcess(0);
}
