// The stored-value decoding: data of any size and content, or none, with
// either flag value before. The flag is 1 only for data that reads as the
// number 1 (little-endian, at most 4 bytes, missing high bytes 0), 0 for
// any other data of up to 4 bytes, and unchanged for none or for longer data.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "settings/decode.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  uint8_t how = input.Byte();
  uint8_t current = how & 1;
  bool missing = (how & 2) != 0;
  size_t length = size - input.at;
  // A copy of exactly the stated size, so that a read past it is caught.
  std::unique_ptr<uint8_t[]> value(new uint8_t[length + (length == 0)]);
  for (size_t i = 0; i < length; ++i) value[i] = input.Byte();

  uint8_t flag = settings::DecodeFlag(missing ? nullptr : value.get(), static_cast<uint32_t>(length), current);
  uint8_t expected;
  if (missing || length > 4) {
    expected = current;
  } else {
    bool one = length >= 1 && value[0] == 1;
    for (size_t i = 1; i < length; ++i) one = one && value[i] == 0;
    expected = one ? 1 : 0;
  }
  FUZZ_CHECK(flag == expected);
  FUZZ_CHECK(flag == 0 || flag == 1);
  return 0;
}
