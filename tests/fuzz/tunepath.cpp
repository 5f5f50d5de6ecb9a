// The tune path: any temporary-directory answer, that is any count the
// platform returns and any buffer contents, overlong answers included. A
// count of 1 to 254 gives that many characters of the buffer and then
// "tmp.mid"; 0, or a count that does not fit the stated 255 characters,
// gives "tmp.mid" alone. The buffer is a block of exactly 256 characters of
// its own, so that a read past it is caught.
#include <stddef.h>
#include <stdint.h>

#include <cstring>
#include <memory>
#include <string>

#include "meandra/tunepath.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzinput::Input input{data, size};
  uint32_t count = input.U32();
  // Mostly counts near the buffer's size, where the limits are.
  if ((count >> 24) != 0xFF) count %= 300;
  std::unique_ptr<char[]> block(new char[256]);
  for (size_t i = 0; i < 256; ++i) block[i] = input.Empty() ? 'd' : static_cast<char>(input.Byte());
  const char(&tempDir)[256] = *reinterpret_cast<const char(*)[256]>(block.get());

  meandra::TunePath path;
  std::memset(path.text, '#', sizeof path.text);
  meandra::FormTunePath(tempDir, count, path);
  std::string expected = count >= 1 && count <= 254 ? std::string(block.get(), count) : std::string();
  expected += "tmp.mid";
  FUZZ_CHECK(std::memcmp(path.text, expected.data(), expected.size()) == 0);
  FUZZ_CHECK(path.text[expected.size()] == '\0');
  return 0;
}
