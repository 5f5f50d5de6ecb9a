/*
 * Checks that ChooseFullScreenPlacement returns the virtual-screen rectangle only when the metrics
 * report more than one monitor, a positive width and height, and far edges that fit in 32 bits,
 * and otherwise returns the all-zero maximized form. It then checks that CoveredRect turns the
 * maximized form into the primary screen's rectangle and passes a virtual-screen placement through
 * unchanged.
 */
#include "defsaver/placement.h"

#include <gtest/gtest.h>

namespace {

using defsaver::ChooseFullScreenPlacement;
using defsaver::FullScreenPlacement;
using defsaver::MonitorMetrics;

TEST(FullScreenPlacement, MaximizedOverOneMonitorAndOverTheVirtualScreenOfSeveral) {
  // The maximized form carries no rectangle: its flag is false and every coordinate is zero, so
  // each fallback case must match it field for field.
  const FullScreenPlacement maximized = {false, 0, 0, 0, 0};
  struct Case {
    const char* layout;
    MonitorMetrics metrics;
    FullScreenPlacement expected;
  } cases[] = {
      {"one monitor", {1, 0, 0, 1024, 768}, maximized},
      {"metrics unknown (Windows 95, NT 4.0)", {0, 0, 0, 0, 0}, maximized},
      {"two side by side", {2, 0, 0, 2048, 768}, {true, 0, 0, 2048, 768}},
      {"second left of the primary", {2, -800, 0, 1824, 768}, {true, -800, 0, 1824, 768}},
      {"second above the primary", {2, 0, -600, 1024, 1368}, {true, 0, -600, 1024, 1368}},
      {"mixed sizes, left of and below", {2, -1920, 0, 3200, 1080}, {true, -1920, 0, 3200, 1080}},
      {"three in a row", {3, -1024, 0, 3072, 768}, {true, -1024, 0, 3072, 768}},
      {"several but no virtual screen", {2, 0, 0, 0, 0}, maximized},
      {"several, no width", {2, -800, 0, 0, 768}, maximized},
      {"several, no height", {2, -800, 0, 1824, 0}, maximized},
      {"negative count", {-1, -800, 0, 1824, 768}, maximized},
      // A window whose far edge no 32-bit coordinate holds.
      {"right edge past 2^31 - 1", {2, 2147483000, 0, 1824, 768}, maximized},
      {"bottom edge past 2^31 - 1", {2, 0, 2147483000, 1024, 1368}, maximized},
      {"right edge at 2^31 - 1", {2, 2147481823, 0, 1824, 768}, {true, 2147481823, 0, 1824, 768}},
  };
  // Each case is compared field by field and tagged with its layout name. In the edge cases,
  // 2147481823 + 1824 is exactly 2147483647, so that window fits, while 2147483000 + 1824 =
  // 2147484824 does not.
  for (const Case& c : cases) {
    FullScreenPlacement placement = ChooseFullScreenPlacement(c.metrics);
    EXPECT_EQ(placement.coversVirtualScreen, c.expected.coversVirtualScreen) << c.layout;
    EXPECT_EQ(placement.left, c.expected.left) << c.layout;
    EXPECT_EQ(placement.top, c.expected.top) << c.layout;
    EXPECT_EQ(placement.width, c.expected.width) << c.layout;
    EXPECT_EQ(placement.height, c.expected.height) << c.layout;
  }
}

TEST(FullScreenPlacement, CoveredRectIsThePrimaryScreenForTheMaximizedForm) {
  using defsaver::CoveredRect;
  using defsaver::ScreenRect;
  struct Case {
    FullScreenPlacement placement;
    ScreenRect expected;
  } cases[] = {
      {{false, 0, 0, 0, 0}, {0, 0, 1024, 768}},
      {{true, -800, 0, 1824, 768}, {-800, 0, 1824, 768}},
      {{true, 0, -601, 1024, 1369}, {0, -601, 1024, 1369}},
  };
  for (const Case& c : cases) {
    // The primary size 1024x768 is passed in, so the maximized form yields {0, 0, 1024, 768}, and
    // the covering placements keep their own rectangle, negative corners included.
    ScreenRect r = CoveredRect(c.placement, 1024, 768);
    EXPECT_TRUE(r == c.expected) << r.left << "," << r.top << " " << r.width << "x" << r.height;
  }
}

}  // namespace
