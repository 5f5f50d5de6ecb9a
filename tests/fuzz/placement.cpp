// The full-screen placement: any monitor metrics. The window covers the
// virtual screen exactly when there is more than one monitor and the
// virtual screen has an area and lies in 32-bit coordinates (its right and
// bottom edges too); otherwise it is the maximized form, all zero.
#include <stddef.h>
#include <stdint.h>

#include "defsaver/placement.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  defsaver::MonitorMetrics metrics;
  metrics.monitorCount = input.Near(-2, 8);
  metrics.virtualLeft = input.Near(-8000, 8000);
  metrics.virtualTop = input.Near(-8000, 8000);
  metrics.virtualWidth = input.Near(-10, 16000);
  metrics.virtualHeight = input.Near(-10, 16000);

  defsaver::FullScreenPlacement placement = defsaver::ChooseFullScreenPlacement(metrics);
  int64_t right = int64_t{metrics.virtualLeft} + metrics.virtualWidth;
  int64_t bottom = int64_t{metrics.virtualTop} + metrics.virtualHeight;
  bool covers = metrics.monitorCount > 1 && metrics.virtualWidth > 0 && metrics.virtualHeight > 0 &&
                right <= INT32_MAX && bottom <= INT32_MAX;
  FUZZ_CHECK(placement.coversVirtualScreen == covers);
  if (covers) {
    FUZZ_CHECK(placement.left == metrics.virtualLeft && placement.top == metrics.virtualTop);
    FUZZ_CHECK(placement.width == metrics.virtualWidth && placement.height == metrics.virtualHeight);
  } else {
    FUZZ_CHECK(placement.left == 0 && placement.top == 0 && placement.width == 0 && placement.height == 0);
  }
  return 0;
}
