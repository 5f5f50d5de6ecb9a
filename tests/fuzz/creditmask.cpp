// The credit mask: any two renderings of any size, backgrounds, text colour
// and origin. Made from them, the mask is either refused or, drawn again at
// the same origin over each background, gives back exactly the pixels it was
// made from (in their low 24 bits); drawn anywhere else, it sets exactly
// those pixels moved there and clipped to the image. The target works out
// itself when a mask must be made: both backgrounds differ from the text,
// every pixel is the text in both renderings or its background in both, no
// set pixel is on an image edge, the set rows lie within -128..127 of the
// origin and the runs' starts within 16 bits of it, and the rows' stretches,
// cut every 255 pixels, number at most the capacity.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "meandra/pattern/creditmask.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

constexpr uint32_t Low = 0x00FFFFFF;

struct Stretch {
  int32_t x, y, length;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  int32_t width = 1 + input.Byte() % 40, height = 1 + input.Byte() % 20;
  uint8_t how = input.Byte();
  if (how & 0x80) width = 1 + input.U16() % 1200;  // rows long enough for runs to be cut
  uint32_t text = how & 1 ? input.U32() : 0x00FFFFFF;
  uint32_t firstBackground = how & 2 ? input.U32() : 0x00000000;
  uint32_t secondBackground = how & 4 ? input.U32() : 0x00603A9C;
  bool clean = (how & 8) == 0;
  int32_t originX = how & 0x10 ? input.Near(-40000, 40000) : 1 + input.Byte() % 40;
  int32_t originY = how & 0x20 ? input.Near(-300, 300) : 1 + input.Byte() % 20;

  // What each pixel is: 0 background in both, 1 text in both, 2 text in one
  // only, 3 another colour.
  std::vector<uint8_t> kind(static_cast<size_t>(width) * height);
  std::vector<uint32_t> first(kind.size()), second(kind.size());
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      uint8_t byte = input.Byte();
      bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      kind[i] = clean ? (edge ? 0 : byte & 1) : byte & 3;
      uint32_t high = static_cast<uint32_t>(byte) << 24;
      first[i] = high | (kind[i] == 1 || kind[i] == 2 ? text : kind[i] == 3 ? 0x00123456 : firstBackground);
      second[i] = high | (kind[i] == 1 ? text : kind[i] == 3 ? 0x00654321 : secondBackground);
    }

  // The stretches of text pixels along each row, cut every 255 pixels.
  std::vector<Stretch> runs;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width;) {
      auto same = [&](uint32_t a, uint32_t b) { return ((a ^ b) & Low) == 0; };
      size_t i = static_cast<size_t>(y) * width + x;
      if (!(same(first[i], text) && same(second[i], text))) {
        ++x;
        continue;
      }
      int32_t length = 0;
      while (x + length < width && length < 255 && same(first[i + length], text) && same(second[i + length], text))
        ++length;
      runs.push_back({x, y, length});
      x += length;
    }
  bool expected = ((firstBackground ^ text) & Low) != 0 && ((secondBackground ^ text) & Low) != 0 &&
                  runs.size() <= static_cast<size_t>(creditmask::Capacity);
  for (size_t i = 0; i < kind.size(); ++i) {
    bool isText = ((first[i] ^ text) & Low) == 0 && ((second[i] ^ text) & Low) == 0;
    bool isBackground = ((first[i] ^ firstBackground) & Low) == 0 && ((second[i] ^ secondBackground) & Low) == 0;
    int32_t x = static_cast<int32_t>(i % width), y = static_cast<int32_t>(i / width);
    bool edge = x == 0 || y == 0 || x == width - 1 || y == height - 1;
    if (!isText && !isBackground) expected = false;
    if (isText && edge) expected = false;
  }
  for (const Stretch& run : runs) {
    int64_t dx = int64_t{run.x} - originX, dy = int64_t{run.y} - originY;
    if (dy < -128 || dy > 127 || dx < INT16_MIN || dx > INT16_MAX) expected = false;
  }

  creditmask::Mask mask;
  creditmask::Make(mask, first.data(), firstBackground, second.data(), secondBackground, text, width, height, originX,
                   originY);
  FUZZ_CHECK(mask.valid == expected);
  if (!mask.valid) {
    FUZZ_CHECK(mask.count == 0);
    return 0;
  }
  FUZZ_CHECK(mask.count == static_cast<int>(runs.size()));

  // Drawn again at the origin over each background: the renderings.
  for (int which = 0; which < 2; ++which) {
    const std::vector<uint32_t>& made = which == 0 ? first : second;
    std::vector<uint32_t> drawn(made.size(), which == 0 ? firstBackground : secondBackground);
    creditmask::Draw(mask, drawn.data(), width, height, originX, originY, text);
    for (size_t i = 0; i < made.size(); ++i) FUZZ_CHECK(((drawn[i] ^ made[i]) & Low) == 0);
  }
  if (!runs.empty()) {
    int32_t left = width, top = height, right = 0, bottom = 0;
    for (const Stretch& run : runs) {
      left = std::min(left, run.x), right = std::max(right, run.x + run.length);
      top = std::min(top, run.y), bottom = std::max(bottom, run.y + 1);
    }
    dirtyrects::Rect box = creditmask::Box(mask, originX, originY);
    FUZZ_CHECK(box.left == left && box.top == top && box.right == right && box.bottom == bottom);
  }

  // Drawn elsewhere, into another image: the same pixels moved and clipped.
  int32_t otherWidth = 1 + input.Byte() % 64, otherHeight = 1 + input.Byte() % 32;
  int32_t atX = fuzzinput::Sum(originX, static_cast<int8_t>(input.Byte()));
  int32_t atY = fuzzinput::Sum(originY, static_cast<int8_t>(input.Byte()));
  std::vector<uint32_t> other(static_cast<size_t>(otherWidth) * otherHeight, 0);
  creditmask::Draw(mask, other.data(), otherWidth, otherHeight, atX, atY, 1);
  std::vector<uint32_t> wanted(other.size(), 0);
  for (const Stretch& run : runs)
    for (int32_t k = 0; k < run.length; ++k) {
      int64_t x = int64_t{run.x} + k - originX + atX, y = int64_t{run.y} - originY + atY;
      if (x >= 0 && y >= 0 && x < otherWidth && y < otherHeight) wanted[static_cast<size_t>(y) * otherWidth + x] = 1;
    }
  FUZZ_CHECK(other == wanted);
  return 0;
}
