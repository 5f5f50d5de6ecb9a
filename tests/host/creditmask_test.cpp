#include "meandra/pattern/creditmask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Text = 0x00FFFFFF;
constexpr uint32_t Black = 0x00000000;
constexpr uint32_t Other = 0x00603A9C;

// A rendering of "text" drawn as the rows below say: '#' a set pixel, '.'
// left alone, any other letter a pixel of its own colour.
struct Rendering {
  int32_t width, height;
  std::vector<uint32_t> pixels;
};

Rendering Render(const std::vector<std::string>& rows, uint32_t background) {
  Rendering r{int32_t(rows[0].size()), int32_t(rows.size()), {}};
  for (const std::string& row : rows)
    for (char c : row) r.pixels.push_back(c == '#' ? Text : c == '.' ? background : 0x00808080);
  return r;
}

creditmask::Mask Made(const std::vector<std::string>& rows, int32_t originX = 1, int32_t originY = 1) {
  Rendering first = Render(rows, Black), second = Render(rows, Other);
  creditmask::Mask mask;
  creditmask::Make(mask, first.pixels.data(), Black, second.pixels.data(), Other, Text, first.width, first.height,
                   originX, originY);
  return mask;
}

const std::vector<std::string> Glyphs = {
    "..........",
    ".##..#.#..",
    ".#.#.###..",
    ".##..#.#..",
    "..........",
};

TEST(CreditMask, DrawingTheMaskGivesWhatTheTextDrewOverAnyBackground) {
  creditmask::Mask mask = Made(Glyphs);
  ASSERT_TRUE(mask.valid);
  EXPECT_EQ(mask.count, 9) << "one run per stretch of set pixels in a row";
  EXPECT_EQ(creditmask::Box(mask, 1, 1).left, 1);
  EXPECT_EQ(creditmask::Box(mask, 1, 1).top, 1);
  EXPECT_EQ(creditmask::Box(mask, 1, 1).right, 8);
  EXPECT_EQ(creditmask::Box(mask, 1, 1).bottom, 4);
  for (uint32_t background : {Black, Other, 0x00123456u}) {
    Rendering expected = Render(Glyphs, background);
    std::vector<uint32_t> drawn(expected.pixels.size(), background);
    creditmask::Draw(mask, drawn.data(), expected.width, expected.height, 1, 1, Text);
    EXPECT_EQ(drawn, expected.pixels) << std::hex << background;
  }
}

TEST(CreditMask, IsRefusedWhereThePixelsDoNotTellSetFromLeftAlone) {
  struct {
    const char* what;
    std::vector<std::string> first, second;
  } cases[] = {
      {"a blended pixel", {"....", ".#b.", "...."}, {"....", ".#b.", "...."}},
      {"a pixel set over one background only", {"....", ".##.", "...."}, {"....", ".#..", "...."}},
      {"a set pixel on the edge: the text may be cut off", {"....", ".#.#", "...."}, {"....", ".#.#", "...."}},
  };
  for (const auto& c : cases) {
    Rendering first = Render(c.first, Black), second = Render(c.second, Other);
    creditmask::Mask mask;
    creditmask::Make(mask, first.pixels.data(), Black, second.pixels.data(), Other, Text, first.width,
                     first.height, 1, 1);
    EXPECT_FALSE(mask.valid) << c.what;
    EXPECT_EQ(mask.count, 0) << c.what;
  }

  Rendering rendering = Render(Glyphs, Black);
  creditmask::Mask mask;
  creditmask::Make(mask, rendering.pixels.data(), Black, rendering.pixels.data(), Text, Text, rendering.width,
                   rendering.height, 1, 1);
  EXPECT_FALSE(mask.valid) << "a background of the text's colour";

  std::vector<std::string> dotted(3, std::string(2 * creditmask::Capacity + 3, '.'));
  for (int i = 1; i < int(dotted[1].size()) - 1; i += 2) dotted[1][i] = '#';
  EXPECT_FALSE(Made(dotted).valid) << "more runs than the mask holds";
  dotted[1][dotted[1].size() - 2] = '.';
  EXPECT_TRUE(Made(dotted).valid) << "exactly as many runs as it holds";
}

// Set pixels on any of the four edges may be a cut-off text; one pixel in
// from each edge is whole.
TEST(CreditMask, ASetPixelOnAnyEdgeIsRefused) {
  struct {
    const char* what;
    std::vector<std::string> rows;
    bool valid;
  } cases[] = {
      {"top edge", {"..#..", ".....", ".....", ".....", "....."}, false},
      {"bottom edge", {".....", ".....", ".....", ".....", "..#.."}, false},
      {"left edge", {".....", ".....", "#....", ".....", "....."}, false},
      {"right edge", {".....", ".....", "....#", ".....", "....."}, false},
      {"top-left corner", {"#....", ".....", ".....", ".....", "....."}, false},
      {"bottom-right corner", {".....", ".....", ".....", ".....", "....#"}, false},
      {"one in from every edge", {".....", ".#.#.", ".....", ".#.#.", "....."}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Made(c.rows, 2, 2).valid, c.valid) << c.what;
}

// The runs keep their rows in a signed byte from the origin: -128..127.
TEST(CreditMask, RowsReachFrom128AboveTheOriginTo127Below) {
  std::vector<std::string> rows(260, std::string(4, '.'));
  struct {
    int32_t originY;
    int32_t row;  // of the one set pixel
    bool valid;
  } cases[] = {
      {130, 2, true},     // 128 above
      {130, 1, false},    // 129 above
      {2, 129, true},     // 127 below
      {2, 130, false},    // 128 below
      {130, 130, true},   // on the origin's row
  };
  for (const auto& c : cases) {
    std::vector<std::string> marked = rows;
    marked[c.row][2] = '#';
    creditmask::Mask mask = Made(marked, 1, c.originY);
    EXPECT_EQ(mask.valid, c.valid) << "row " << c.row - c.originY << " from the origin";
    if (!c.valid) continue;
    ASSERT_EQ(mask.count, 1);
    EXPECT_EQ(mask.runs[0].dy, c.row - c.originY);
    // Drawn with the origin at row 200 of a tall image, the pixel lands on row 200 + dy.
    std::vector<uint32_t> drawn(4 * 400, Black);
    creditmask::Draw(mask, drawn.data(), 4, 400, 1, 200, Text);
    for (int32_t y = 0; y < 400; ++y)
      EXPECT_EQ(drawn[y * 4 + 2], y == 200 + c.row - c.originY ? Text : Black) << "row " << y;
  }
}

// The box follows the place given, whatever origin the mask was made with.
TEST(CreditMask, BoxIsTheSetPixelsAroundTheGivenPlace) {
  // Set pixels in columns 1..7 and rows 1..3 of the rendering.
  struct {
    int32_t originX, originY, x, y;
  } cases[] = {
      {1, 1, 1, 1}, {1, 1, 40, 25}, {3, 2, 40, 25}, {3, 2, -10, -7}, {5, 4, 0, 0}, {0, 0, 600, 580},
  };
  for (const auto& c : cases) {
    creditmask::Mask mask = Made(Glyphs, c.originX, c.originY);
    ASSERT_TRUE(mask.valid);
    dirtyrects::Rect box = creditmask::Box(mask, c.x, c.y);
    SCOPED_TRACE(testing::Message() << "made at " << c.originX << "," << c.originY << ", placed at " << c.x << ","
                                    << c.y);
    EXPECT_EQ(box.left, c.x + 1 - c.originX);
    EXPECT_EQ(box.top, c.y + 1 - c.originY);
    EXPECT_EQ(box.right, c.x + 8 - c.originX);
    EXPECT_EQ(box.bottom, c.y + 4 - c.originY);
    // And the box is exactly where drawing at that place sets pixels.
    constexpr int32_t Width = 700, Height = 600;
    std::vector<uint32_t> drawn(Width * Height, Black);
    creditmask::Draw(mask, drawn.data(), Width, Height, c.x, c.y, Text);
    int32_t left = Width, top = Height, right = 0, bottom = 0;
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x)
        if (drawn[y * Width + x] == Text)
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1),
          bottom = std::max(bottom, y + 1);
    if (box.left >= 0 && box.top >= 0 && box.right <= Width && box.bottom <= Height) {
      EXPECT_EQ(left, box.left);
      EXPECT_EQ(top, box.top);
      EXPECT_EQ(right, box.right);
      EXPECT_EQ(bottom, box.bottom);
    }
  }
}

// A background of the text's colour hides what the text set there, even
// where every other pixel tells set from left alone.
TEST(CreditMask, ABackgroundOfTheTextsColourIsRefused) {
  Rendering over = Render(Glyphs, Black), plain(Render(Glyphs, Text));
  creditmask::Mask mask;
  creditmask::Make(mask, over.pixels.data(), Black, plain.pixels.data(), Text, Text, over.width, over.height, 1, 1);
  EXPECT_FALSE(mask.valid) << "second background the text's colour";
  creditmask::Make(mask, plain.pixels.data(), Text, over.pixels.data(), Black, Text, over.width, over.height, 1, 1);
  EXPECT_FALSE(mask.valid) << "first background the text's colour";
  creditmask::Make(mask, over.pixels.data(), Black, plain.pixels.data(), Text | 0xFF000000u, Text, over.width,
                   over.height, 1, 1);
  EXPECT_FALSE(mask.valid) << "the same colour in other high bits";
}

TEST(CreditMask, AStretchLongerThanARunTakesMoreRuns) {
  std::vector<std::string> rows(3, std::string(2 * creditmask::MaxRunLength + 13, '.'));
  for (size_t i = 1; i + 1 < rows[1].size(); ++i) rows[1][i] = '#';
  creditmask::Mask mask = Made(rows);
  ASSERT_TRUE(mask.valid);
  EXPECT_EQ(mask.count, 3);
  Rendering expected = Render(rows, Other);
  std::vector<uint32_t> drawn(expected.pixels.size(), Other);
  creditmask::Draw(mask, drawn.data(), expected.width, expected.height, 1, 1, Text);
  EXPECT_EQ(drawn, expected.pixels);
  EXPECT_EQ(creditmask::Box(mask, 1, 1).right, expected.width - 1);
}

TEST(CreditMask, RowsFarFromTheOriginAreRefused) {
  std::vector<std::string> rows(140, std::string(4, '.'));
  rows[135][1] = '#';
  EXPECT_FALSE(Made(rows, 1, 1).valid) << "row 134 below the origin";
  EXPECT_TRUE(Made(rows, 1, 20).valid) << "row 115 below the origin";
}

// An origin anywhere: rows and columns that 32 bits cannot hold as offsets
// from it, or that a run's 16-bit start cannot, refuse the mask instead of
// keeping the offset cut short.
TEST(CreditMask, OriginsFarFromTheTextAreRefused) {
  struct {
    int32_t originX, originY;
    bool valid;
  } cases[] = {
      {1, 1, true},
      {-32760, 1, true},         // the rightmost run (column 7) starts 32767 columns right of the origin
      {-32761, 1, false},        // 32768: no 16-bit start holds it
      {32769, 1, true},          // the leftmost (column 1) at -32768
      {32770, 1, false},         // -32769
      {INT32_MIN, 1, false},     // past 32 bits
      {INT32_MAX, 1, false},
      {1, INT32_MIN, false},
      {1, INT32_MAX, false},
  };
  for (const auto& c : cases) {
    creditmask::Mask mask = Made(Glyphs, c.originX, c.originY);
    EXPECT_EQ(mask.valid, c.valid) << c.originX << ", " << c.originY;
    if (!mask.valid) continue;
    Rendering expected = Render(Glyphs, Black);
    std::vector<uint32_t> drawn(expected.pixels.size(), Black);
    creditmask::Draw(mask, drawn.data(), expected.width, expected.height, c.originX, c.originY, Text);
    EXPECT_EQ(drawn, expected.pixels) << c.originX;
  }
}

TEST(CreditMask, TheHighBytesOfPixelsAreNotLookedAt) {
  Rendering first = Render(Glyphs, Black), second = Render(Glyphs, Other);
  for (uint32_t& p : first.pixels) p |= 0xFF000000;
  creditmask::Mask mask;
  creditmask::Make(mask, first.pixels.data(), Black, second.pixels.data(), Other, Text, first.width, first.height,
                   1, 1);
  EXPECT_TRUE(mask.valid);
  EXPECT_EQ(mask.count, 9);
}

// Wherever the text lands, also partly or wholly outside the image, the
// pixels set are those of the rendering that lie inside it.
TEST(CreditMask, DrawingIsClippedToTheImage) {
  creditmask::Mask mask = Made(Glyphs);
  constexpr int32_t Width = 6, Height = 3;
  for (int32_t y = -5; y <= 4; ++y)
    for (int32_t x = -9; x <= 7; ++x) {
      std::vector<uint32_t> drawn(Width * Height, Black), expected(Width * Height, Black);
      for (int32_t row = 0; row < int32_t(Glyphs.size()); ++row)
        for (int32_t column = 0; column < int32_t(Glyphs[row].size()); ++column) {
          int32_t px = x + column - 1, py = y + row - 1;
          if (Glyphs[row][column] == '#' && px >= 0 && py >= 0 && px < Width && py < Height)
            expected[py * Width + px] = Text;
        }
      creditmask::Draw(mask, drawn.data(), Width, Height, x, y, Text);
      ASSERT_EQ(drawn, expected) << "origin " << x << "," << y;
    }
}

// Where the text's drawing was refused, both images keep their backgrounds:
// no pixel is set, and a mask of nothing would hide the line for good.
TEST(CreditMask, ImagesWithNoSetPixelGiveNoMask) {
  creditmask::Mask mask = Made({"....", "....", "...."});
  EXPECT_FALSE(mask.valid);
  EXPECT_EQ(mask.count, 0);
  EXPECT_TRUE(Made({"....", ".#..", "...."}).valid) << "one set pixel is a mask";
}

}  // namespace
