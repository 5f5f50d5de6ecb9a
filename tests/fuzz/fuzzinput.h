// Reads a fuzzer's bytes as the numbers a target needs; past the end every
// number reads as 0, so any input, the empty one included, is a whole case.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <cstdio>
#include <cstdlib>

namespace fuzzinput {

struct Input {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // Little-endian; each part read in its own statement, in order.
  uint16_t U16() {
    uint16_t low = Byte();
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  uint32_t U32() {
    uint32_t low = U16();
    return low | static_cast<uint32_t>(U16()) << 16;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() {
    uint64_t low = U32();
    return low | static_cast<uint64_t>(U32()) << 32;
  }
  bool Empty() const { return at >= size; }
  // A whole number of 32 bits: mostly in low..high, sometimes one of the
  // extremes or any value at all, where overflows hide.
  int32_t Near(int32_t low, int32_t high) {
    uint8_t kind = Byte();
    int32_t raw = I32();
    if (high < low) high = low;
    switch (kind % 8) {
      case 0: return INT32_MIN + (raw & 0xFF);
      case 1: return INT32_MAX - (raw & 0xFF);
      case 2: return raw;
      default:
        return static_cast<int32_t>(low + static_cast<int64_t>(static_cast<uint32_t>(raw) % (int64_t{high} - low + 1)));
    }
  }
};

// a + b held within 32 bits, for the targets' own arithmetic on extreme values.
inline int32_t Sum(int64_t a, int64_t b) {
  int64_t sum = a + b;
  return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
}

}  // namespace fuzzinput

// A broken invariant: says which, and aborts, so that the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                         \
  do {                                                                                \
    if (!(condition)) {                                                               \
      std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)
