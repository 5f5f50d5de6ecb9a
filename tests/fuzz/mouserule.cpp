// The mouse rule: any message parameter, recorded point and client origin.
// The cursor is the parameter's two signed 16-bit halves moved by the
// origin; the saver ends when it is more than 4 pixels from the recorded
// point along either axis. Worked out here in 64 bits, where nothing overflows.
#include <stddef.h>
#include <stdint.h>

#include "defsaver/mouserule.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

int64_t Apart(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  defsaver::CursorPoint start{input.Near(-4000, 4000), input.Near(-4000, 4000)};
  defsaver::CursorPoint origin{input.Near(-4000, 4000), input.Near(-4000, 4000)};
  uint32_t param = input.U32();

  int64_t x = static_cast<int64_t>(origin.x) + static_cast<int16_t>(param & 0xFFFF);
  int64_t y = static_cast<int64_t>(origin.y) + static_cast<int16_t>(param >> 16);
  bool expected = Apart(x, start.x) > 4 || Apart(y, start.y) > 4;
  FUZZ_CHECK(defsaver::IsBeyondTolerance(start, param, origin) == expected);
  return 0;
}
