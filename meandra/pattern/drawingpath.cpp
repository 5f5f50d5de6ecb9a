#include "meandra/pattern/drawingpath.h"

namespace drawingpath {

Path ChoosePath(int32_t bitsPerPixel, bool perPixelAsked) {
  if (perPixelAsked || bitsPerPixel < MinDirectColourBits) return PerPixel;
  return bitsPerPixel <= MaxHighColourBits ? HighColourImage : TrueColourImage;
}

bool KeepsHighColourCanvas(int32_t bitsPerPixel) {
  return bitsPerPixel >= MinDirectColourBits && bitsPerPixel <= MaxHighColourBits;
}

uint16_t HighColourPixel(uint32_t colour) {
  uint32_t red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

int32_t ImageRowBytes(int32_t width, int32_t bitsPerPixel) {
  constexpr int32_t RowAlignBits = 32;
  return (width * bitsPerPixel + RowAlignBits - 1) / RowAlignBits * (RowAlignBits / 8);
}

}  // namespace drawingpath
