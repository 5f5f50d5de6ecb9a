/*
 * Maps a screen depth to a drawing path and cuts 0x00BBGGRR colours to 5-6-5 pixels.
 */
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
  // Example: 0x00FF8040 gives 0x40>>3 = 8, 0x80>>2 = 32, 0xFF>>3 = 31, so 0x4000 | 0x400 | 0x1F =
  // 0x441F.
  return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

}  // namespace drawingpath
