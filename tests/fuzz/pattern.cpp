// The pattern: any seed and canvas size, run for many steps, with a text
// measure that works or fails as the input says. Each step must announce
// eight balls and hand over exactly the ball's drawn pixels after each, every
// one inside the box of the ball just announced; the first four balls are the
// pen's place mirrored in the canvas's centre lines and, on a canvas that
// holds a ball, lie wholly inside it; the other four are the diagonal image
// (x and y swapped, scaled 4:3 and 3:4) mirrored alike, which a canvas of
// another shape may not hold: the target clips those. The credit line goes
// once a step to the bottom, centred by the last width measured. The colour
// weights stay within 64..288, the heading within 0..359, and the same seed
// gives the same calls again.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "meandra/pattern/pattern.h"
#include "meandra/pattern/random.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

constexpr int32_t Ball = 17;
// The ball's pixels that are drawn, of its 289; the rest are transparent.
constexpr int DrawnPerBall = 241;
// The credit line's characters.
constexpr int32_t CreditLength = 21;

struct Recorder {
  std::vector<int32_t> ballX, ballY;
  int pixelsOfBall = 0;
  uint64_t hash = 1469598103934665603ull;
  int texts = 0;
  int32_t textX = 0, textY = 0;
  int32_t measuredWidth = 0;
  bool measureFails = false;

  void Mix(uint64_t value) { hash = (hash ^ value) * 1099511628211ull; }
};

Recorder& Of(void* context) { return *static_cast<Recorder*>(context); }

void SetPixel(void* context, int32_t x, int32_t y, uint32_t colour) {
  Recorder& r = Of(context);
  FUZZ_CHECK(!r.ballX.empty());
  int32_t left = r.ballX.back(), top = r.ballY.back();
  FUZZ_CHECK(x >= left && x < left + Ball && y >= top && y < top + Ball);
  FUZZ_CHECK((colour & 0xFF000000u) == 0);
  ++r.pixelsOfBall;
  r.Mix(static_cast<uint32_t>(x) ^ (uint64_t{static_cast<uint32_t>(y)} << 32));
  r.Mix(colour);
}

bool Measure(void* context, const char*, int32_t length, int32_t* width) {
  FUZZ_CHECK(length == CreditLength);
  if (Of(context).measureFails) return false;
  *width = Of(context).measuredWidth;
  return true;
}

void DrawText(void* context, int32_t x, int32_t y, const char*, int32_t length, uint32_t colour) {
  Recorder& r = Of(context);
  FUZZ_CHECK(length == CreditLength && colour == 0x00FFFFFF);
  ++r.texts;
  r.textX = x, r.textY = y;
  r.Mix(static_cast<uint32_t>(x));
}

void Stamped(void* context, int32_t left, int32_t top) {
  Recorder& r = Of(context);
  FUZZ_CHECK(r.ballX.empty() || r.pixelsOfBall == DrawnPerBall);
  r.pixelsOfBall = 0;
  r.ballX.push_back(left), r.ballY.push_back(top);
}

// Runs `steps` steps from `seed`; returns the hash of every call.
uint64_t Run(fuzzinput::Input input, uint32_t seed, int32_t width, int32_t height, int steps, uint8_t mono) {
  Recorder r;
  pattern::PixelTarget target{&r, SetPixel, Measure, DrawText, Stamped};
  pattern::CanvasWidth = width;
  pattern::CanvasHeight = height;
  pattern::SetDrawingLimits();
  randomness::RandomState = seed;
  pattern::ChoosePatternParameters();
  const int32_t maxX = width - Ball, maxY = height - Ball;
  bool holdsBall = width >= Ball && height >= Ball;
  int32_t creditX = 0;  // none measured yet
  for (int step = 0; step < steps; ++step) {
    uint8_t measure = input.Byte();
    r.measureFails = (measure & 3) == 0;
    r.measuredWidth = (measure & 4) ? static_cast<int32_t>(input.U16()) - 100 : 5 * CreditLength;
    r.ballX.clear(), r.ballY.clear();
    r.texts = 0;
    pattern::PatternStep(target, mono);
    FUZZ_CHECK(r.ballX.size() == 8 && r.pixelsOfBall == DrawnPerBall);
    FUZZ_CHECK(r.texts == 1 && r.textY == height - 16);
    if (!r.measureFails) creditX = (width - r.measuredWidth) / 2;
    FUZZ_CHECK(r.textX == creditX);
    const std::vector<int32_t>& x = r.ballX;
    const std::vector<int32_t>& y = r.ballY;
    for (int image = 0; image < 8; image += 4) {
      FUZZ_CHECK(x[image + 1] == maxX - x[image] && y[image + 1] == y[image]);
      FUZZ_CHECK(x[image + 2] == maxX - x[image] && y[image + 2] == maxY - y[image]);
      FUZZ_CHECK(x[image + 3] == x[image] && y[image + 3] == maxY - y[image]);
    }
    if (holdsBall) {
      FUZZ_CHECK(x[0] >= 0 && x[0] <= maxX && y[0] >= 0 && y[0] <= maxY);
      FUZZ_CHECK(x[4] == 4 * (maxY - y[0]) / 3 && y[4] == 3 * x[0] / 4);
    } else {
      FUZZ_CHECK((maxX < 1 ? x[0] == 0 : true) && (maxY < 1 ? y[0] == 0 : true));
    }
    for (int32_t weight : {pattern::RedWeight, pattern::GreenWeight, pattern::BlueWeight})
      FUZZ_CHECK(weight >= 64 && weight <= 288);
    FUZZ_CHECK(pattern::Heading >= 0 && pattern::Heading < 360);
  }
  return r.hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  uint32_t seed = input.U32();
  uint8_t shape = input.Byte();
  int32_t width, height;
  if (shape & 1) {
    width = 1 + input.U16() % 4000, height = 1 + input.U16() % 3000;
  } else {
    static const int32_t sizes[][2] = {{1920, 1080}, {1024, 768}, {152, 112}, {800, 600}, {17, 17}, {16, 40}, {3, 2}};
    width = sizes[(shape >> 1) % 7][0], height = sizes[(shape >> 1) % 7][1];
  }
  int steps = 1 + input.Byte();
  uint8_t mono = input.Byte() & 1;
  fuzzinput::Input measures = input;
  uint64_t first = Run(measures, seed, width, height, steps, mono);
  FUZZ_CHECK(Run(measures, seed, width, height, steps, mono) == first);
  return 0;
}
