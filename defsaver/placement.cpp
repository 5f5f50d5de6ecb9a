#include "defsaver/placement.h"

namespace defsaver {

namespace {

// Whether origin + size, the window's far edge, is a 32-bit coordinate; for
// a size above 0, which leaves room for the subtraction.
bool EdgeFits(int32_t origin, int32_t size) { return origin <= INT32_MAX - size; }

}  // namespace

FullScreenPlacement ChooseFullScreenPlacement(const MonitorMetrics& metrics) {
  if (metrics.monitorCount <= 1 || metrics.virtualWidth <= 0 || metrics.virtualHeight <= 0 ||
      !EdgeFits(metrics.virtualLeft, metrics.virtualWidth) || !EdgeFits(metrics.virtualTop, metrics.virtualHeight))
    return FullScreenPlacement{false, 0, 0, 0, 0};
  return FullScreenPlacement{true, metrics.virtualLeft, metrics.virtualTop, metrics.virtualWidth,
                             metrics.virtualHeight};
}

ScreenRect CoveredRect(const FullScreenPlacement& placement, int32_t primaryWidth, int32_t primaryHeight) {
  if (!placement.coversVirtualScreen) return ScreenRect{0, 0, primaryWidth, primaryHeight};
  return ScreenRect{placement.left, placement.top, placement.width, placement.height};
}

}  // namespace defsaver
