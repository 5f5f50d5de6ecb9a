/*
 * Grows the pattern through the namespace's globals. ChoosePatternParameters draws the grid unit,
 * pen, heading, turn rate and colour weights from the shared generator. Each PatternStep then
 * drifts the weights, rebuilds the palette, stamps the ball at the folded pen position with its
 * mirror and diagonal images, and moves and turns the pen. MaxX and MaxY must be set before a
 * step, and the order of random draws fixes the pattern a seed gives.
 */
#include "meandra/pattern/pattern.h"

#include "meandra/pattern/fpmath.h"
#include "meandra/pattern/random.h"

namespace pattern {

int32_t CanvasWidth;
int32_t CanvasHeight;
int32_t MaxX;
int32_t MaxY;

uint8_t AngleUnit;
double PenX;
double PenY;
int32_t Heading;
int32_t TurnRate;
int32_t RedWeight;
int32_t GreenWeight;
int32_t BlueWeight;
int32_t RedDrift;
int32_t GreenDrift;
int32_t BlueDrift;

uint8_t RedTable[tables::ShadeLevelCount];
uint8_t GreenTable[tables::ShadeLevelCount];
uint8_t BlueTable[tables::ShadeLevelCount];

int32_t StampX;
int32_t StampY;
int32_t CreditX;

namespace {

using randomness::RandomBelow;
using randomness::RandomFraction;

constexpr int32_t FullCircle = 360;
constexpr int32_t MaxTurn = 5;
constexpr uint32_t WeightRange = 256;
constexpr int32_t MinWeightSum = 257;
constexpr uint32_t TurnBackChance = 64;  // 1 in this many steps
constexpr int32_t IntensityScale = 64;
constexpr int32_t ChannelMax = 255;
constexpr double StepAcross = 6.0;
constexpr double StepDown = 4.5;

uint8_t Channel(int32_t intensity, int32_t weight) {
  // Example: intensity 63 at weight 288 gives 18144 / 64 = 283, capped to 255; at weight 64 it
  // gives 63.
  int32_t value = intensity * weight / IntensityScale;
  return static_cast<uint8_t>(value < ChannelMax ? value : ChannelMax);
}

int32_t RandomDrift() { return static_cast<int32_t>(RandomBelow(2)) * 2 - 1; }

int32_t RandomTurnRate() { return static_cast<int32_t>(RandomBelow(2 * MaxTurn + 1)) - MaxTurn; }

// Reads AngleUnit, so that must be chosen first; a unit of 45 draws 0..7 and gives 0, 45 .. 315.
int32_t RandomGridHeading() { return static_cast<int32_t>(RandomBelow(FullCircle / AngleUnit)) * AngleUnit; }

// The ball at (x, y) and its images in the vertical and horizontal centre
// lines, in the order of covering: (x, y), (MaxX - x, y), (MaxX - x, MaxY - y),
// (x, MaxY - y). Leaves StampX = x, StampY = MaxY - y.
void StampFourfold(const PixelTarget& target, int32_t x, int32_t y) {
  StampX = x;
  StampY = y;
  StampBlob(target);
  StampX = MaxX - StampX;
  StampBlob(target);
  StampY = MaxY - StampY;
  StampBlob(target);
  StampX = MaxX - StampX;
  StampBlob(target);
}

void DrawCredit(const PixelTarget& target) {
  int32_t width = 0;
  if (target.measureText(target.context, tables::CreditLine, tables::CreditLength, &width))
    CreditX = CreditLeft(width);
  // Drawn before this step's balls, so they cover it where they meet; the next step draws it over
  // them again.
  target.drawText(target.context, CreditX, CanvasHeight - CreditRise, tables::CreditLine, tables::CreditLength,
                  CreditColour);
}

void MovePen() {
  // Heading 0 adds 4.5 to PenY only, heading 90 adds 6 to PenX only, as both functions are exact
  // there.
  PenX = PenX + StepAcross * fpmath::SinDegrees(Heading);
  PenY = PenY + StepDown * fpmath::CosDegrees(Heading);
}

void TurnPen() {
  Heading = Heading + TurnRate;
  // TurnRate lies in -5..5 and Heading in 0..359 before, so one correction suffices.
  if (Heading >= FullCircle) Heading -= FullCircle;
  if (Heading < 0) Heading += FullCircle;
  // On a grid heading, half the time it jumps to a random grid heading with a new rate; a rate of
  // 0 stays on the grid.
  if (Heading % AngleUnit == 0 && RandomBelow(2) == 0) {
    TurnRate = RandomTurnRate();
    Heading = RandomGridHeading();
  }
}

}  // namespace

void SetDrawingLimits() {
  MaxX = CanvasWidth - tables::BlobSize;
  MaxY = CanvasHeight - tables::BlobSize;
}

void MoveFrame(int32_t dx, int32_t dy, int32_t width, int32_t height) {
  PenX += dx;
  PenY += dy;
  CanvasWidth = width;
  CanvasHeight = height;
  SetDrawingLimits();
}

void ChoosePatternParameters() {
  AngleUnit = tables::AngleUnits[RandomBelow(tables::AngleUnitCount)];
  double r = RandomFraction();
  // PenX starts in [W/8, 3W/8): for 640 pixels, from 80 up to 240.
  PenX = r * CanvasWidth / 4.0 + CanvasWidth / 8.0;
  r = RandomFraction();
  PenY = r * CanvasHeight / 4.0 + CanvasHeight / 8.0;
  Heading = RandomGridHeading();
  TurnRate = RandomTurnRate();
  do {
    RedWeight = static_cast<int32_t>(RandomBelow(WeightRange));
    GreenWeight = static_cast<int32_t>(RandomBelow(WeightRange));
    BlueWeight = static_cast<int32_t>(RandomBelow(WeightRange));
  } while (RedWeight + GreenWeight + BlueWeight < MinWeightSum);
  RedDrift = RandomDrift();
  GreenDrift = RandomDrift();
  BlueDrift = RandomDrift();
  CreditX = 0;
  BuildPalette(RedWeight, GreenWeight, BlueWeight);
}

void BuildPalette(int32_t redWeight, int32_t greenWeight, int32_t blueWeight) {
  for (int i = 0; i < tables::ShadeLevelCount; ++i) {
    int32_t intensity = tables::ShadeRamp[i];
    RedTable[i] = Channel(intensity, redWeight);
    GreenTable[i] = Channel(intensity, greenWeight);
    BlueTable[i] = Channel(intensity, blueWeight);
  }
}

void DriftWeight(int32_t* weight, int32_t* drift) {
  int32_t w = *weight + *drift;
  // Out of range the drift reverses with no draw; the 1-in-64 draw is taken only in range.
  // Example: 288 with drift +1 gives 289, the drift becomes -1 and the weight stays 288.
  if (w < MinWeight || w > MaxWeight) {
    *drift = -*drift;
  } else if (RandomBelow(TurnBackChance) == 0) {
    *drift = -*drift;
  }
  if (w < MinWeight) w = MinWeight;
  if (w > MaxWeight) w = MaxWeight;
  *weight = w;
}

int32_t FoldIntoRange(int32_t v, int32_t limit) {
  if (limit < 1) return 0;
  // The reflections repeat every 2 * limit. The period and -v fit in 32
  // unsigned bits, whose division needs no helper from the compiler's
  // library (a 64-bit one brings some 1.5 KiB into the saver's image).
  uint32_t period = 2 * static_cast<uint32_t>(limit);
  // Subtracting from 0u gives INT32_MIN's magnitude too, which negating the int would overflow.
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  uint32_t m = magnitude % period;
  // Example with limit 10 (period 20): 13 gives 7, 25 gives 5, -3 gives 3, and 10 stays 10.
  return static_cast<int32_t>(m > static_cast<uint32_t>(limit) ? period - m : m);
}

void StampBlob(const PixelTarget& target) {
  if (target.ballStamped != nullptr) target.ballStamped(target.context, StampX, StampY);
  const uint8_t* shade = tables::BlobSprite;
  for (int32_t row = 0; row < tables::BlobSize; ++row) {
    for (int32_t column = 0; column < tables::BlobSize; ++column, ++shade) {
      if (*shade <= tables::TransparentLimit) continue;
      int i = *shade - tables::FirstShadeLevel;
      uint32_t colour = RedTable[i] | (GreenTable[i] << 8) | (static_cast<uint32_t>(BlueTable[i]) << 16);
      target.setPixel(target.context, StampX + column, StampY + row, colour);
    }
  }
}

// Integer halving: canvas 640 and text 147 give 246; text wider than the canvas gives a negative
// edge, left to the target to clip.
int32_t CreditLeft(int32_t measuredWidth) { return (CanvasWidth - measuredWidth) / 2; }

void PatternStep(const PixelTarget& target, uint8_t monoColours) {
  DriftWeight(&RedWeight, &RedDrift);
  DriftWeight(&GreenWeight, &GreenDrift);
  DriftWeight(&BlueWeight, &BlueDrift);
  BuildPalette(RedWeight, GreenWeight, BlueWeight);

  // The pen is rounded halves to even (12.5 to 12, 13.5 to 14), then reflected into 0..MaxX.
  int32_t x0 = FoldIntoRange(fpmath::RoundHalfEven(PenX), MaxX);
  int32_t y0 = FoldIntoRange(fpmath::RoundHalfEven(PenY), MaxY);
  DrawCredit(target);
  StampFourfold(target, x0, y0);

  // The complement stays until the next step rebuilds the palette from the weights.
  if (!monoColours)
    BuildPalette(ComplementBase - RedWeight, ComplementBase - GreenWeight, ComplementBase - BlueWeight);
  // The diagonal image, x and y swapped and scaled for a 4:3 frame; not folded.
  int32_t x1 = 4 * StampY / 3;
  // Example: a canvas 480 high gives MaxY 463; y0 63 leaves StampY 400, so x1 = 1600 / 3 = 533,
  // and x0 100 gives y1 = 300 / 4 = 75.
  int32_t y1 = 3 * StampX / 4;
  StampFourfold(target, x1, y1);

  MovePen();
  TurnPen();
}

}  // namespace pattern
