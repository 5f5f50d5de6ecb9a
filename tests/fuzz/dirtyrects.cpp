// The changed-rectangle list and its grouping for the display: any image
// size, any sequence of rectangles (clipped to the image as they are added),
// any joining limit. Checked with an oracle of the target's own, on a grid
// cut at every edge of every rectangle, so that images of any size cost only
// as much as their rectangles:
// - the list stays within its capacity, each rectangle non-empty and inside
//   the image, and every pixel of every rectangle added lies in one of them;
// - grouping keeps the same rectangles, each in exactly one group, so every
//   changed pixel lies inside the group of a rectangle that holds it;
// - a group's box is never larger than its rectangles plus the joining
//   limit (less one) for each join, and no two groups are left that the
//   limit would still join.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "meandra/pattern/dirtyrects.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

using dirtyrects::Rect;

bool Before(const Rect& a, const Rect& b) {
  return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}

bool Same(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

__int128 AreaOf(const Rect& r) {
  return static_cast<__int128>(int64_t{r.right} - r.left) * (int64_t{r.bottom} - r.top);
}

Rect Around(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool Holds(const Rect& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The cells of the grid cut at every edge: each cell lies wholly inside or
// wholly outside every rectangle, so its corner stands for all its pixels.
void Cuts(const std::vector<Rect>& rects, std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
  for (const Rect& r : rects) xs.push_back(r.left), xs.push_back(r.right), ys.push_back(r.top), ys.push_back(r.bottom);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  int32_t width = input.Near(-2, 3000), height = input.Near(-2, 2000);
  uint8_t how = input.Byte();
  int64_t joinArea = how & 1 ? static_cast<int64_t>(input.U64()) : int64_t{160000} >> (input.Byte() % 20);

  dirtyrects::RectList list;
  dirtyrects::Clear(list);
  std::vector<Rect> added;  // clipped, non-empty
  while (!input.Empty() && added.size() < 200) {
    Rect r;
    r.left = input.Near(-40, fuzzinput::Sum(width, 40));
    r.top = input.Near(-40, fuzzinput::Sum(height, 40));
    uint8_t sizes = input.Byte();
    // Mostly ball-sized, sometimes long and thin, sometimes anything.
    if (sizes & 0x80) {
      r.right = input.I32();
      r.bottom = input.I32();
    } else {
      r.right = fuzzinput::Sum(r.left, sizes & 0x40 ? input.Near(-5, width) : sizes % 24);
      r.bottom = fuzzinput::Sum(r.top, sizes & 0x20 ? input.Near(-5, height) : sizes % 24);
    }
    dirtyrects::Add(list, r, width, height);
    Rect clipped{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width), std::min(r.bottom, height)};
    if (clipped.left < clipped.right && clipped.top < clipped.bottom) added.push_back(clipped);
  }

  FUZZ_CHECK(list.count >= 0 && list.count <= dirtyrects::Capacity);
  FUZZ_CHECK(added.empty() == (list.count == 0));
  std::vector<Rect> before(list.rects, list.rects + list.count);
  for (const Rect& r : before) {
    FUZZ_CHECK(r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height);
    FUZZ_CHECK(r.left < r.right && r.top < r.bottom);
  }

  int groupEnds[dirtyrects::Capacity];
  int groups = dirtyrects::GroupForDisplay(list, joinArea, groupEnds);
  std::vector<Rect> after(list.rects, list.rects + list.count);
  FUZZ_CHECK(list.count == static_cast<int>(before.size()));
  std::vector<Rect> sortedBefore = before, sortedAfter = after;
  std::sort(sortedBefore.begin(), sortedBefore.end(), Before);
  std::sort(sortedAfter.begin(), sortedAfter.end(), Before);
  FUZZ_CHECK(std::equal(sortedBefore.begin(), sortedBefore.end(), sortedAfter.begin(), Same));
  FUZZ_CHECK(groups >= (list.count > 0 ? 1 : 0) && groups <= list.count);
  std::vector<int> groupOf(after.size(), -1);
  std::vector<Rect> boxes;
  for (int g = 0, i = 0; g < groups; ++g) {
    FUZZ_CHECK(groupEnds[g] > i && groupEnds[g] <= list.count);
    Rect box = after[i];
    __int128 parts = 0;
    for (; i < groupEnds[g]; ++i) {
      groupOf[i] = g;
      box = Around(box, after[i]);
      parts += AreaOf(after[i]);
    }
    int joins = groupEnds[g] - (g == 0 ? 0 : groupEnds[g - 1]) - 1;
    FUZZ_CHECK(AreaOf(box) - parts <= static_cast<__int128>(joins) * (static_cast<__int128>(joinArea) - 1));
    boxes.push_back(box);
  }
  FUZZ_CHECK(groups == 0 || groupEnds[groups - 1] == list.count);
  FUZZ_CHECK(std::count(groupOf.begin(), groupOf.end(), -1) == 0);
  for (size_t a = 0; a < boxes.size(); ++a)
    for (size_t b = a + 1; b < boxes.size(); ++b)
      FUZZ_CHECK(AreaOf(Around(boxes[a], boxes[b])) - AreaOf(boxes[a]) - AreaOf(boxes[b]) >= joinArea);

  // Every changed pixel inside a handed-over rectangle.
  std::vector<int32_t> xs, ys;
  Cuts(added, xs, ys);
  for (size_t cx = 0; cx + 1 < xs.size(); ++cx)
    for (size_t cy = 0; cy + 1 < ys.size(); ++cy) {
      bool changed = false;
      for (const Rect& r : added) changed = changed || Holds(r, xs[cx], ys[cy]);
      if (!changed) continue;
      bool handedOver = false;
      for (size_t i = 0; i < after.size(); ++i) handedOver = handedOver || Holds(after[i], xs[cx], ys[cy]);
      FUZZ_CHECK(handedOver);
    }
  return 0;
}
