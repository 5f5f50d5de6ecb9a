// The command line: any text, read as the whole line the platform hands over.
// Checked against a splitter and a number reader of the target's own, written
// from the rules: arguments apart at runs of characters 1 to 32, quotes take
// blanks in and are dropped, an empty quote pair where an argument would
// begin is skipped; a handle is decimal with a sign or hexadecimal after $,
// x or 0x, leading blanks only, all of the text used, 32 bits.
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "defsaver/cmdline.h"
#include "tests/fuzz/fuzzinput.h"

namespace {

bool Apart(unsigned char c) { return c >= 1 && c <= 32; }

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> arguments;
  size_t i = 0;
  for (;;) {
    for (;;) {
      while (i < line.size() && Apart(line[i])) ++i;
      if (line.compare(i, 2, "\"\"") != 0) break;
      i += 2;
    }
    if (i >= line.size()) return arguments;
    std::string argument;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && Apart(c)) {
        break;
      } else {
        argument += c;
      }
    }
    arguments.push_back(argument);
  }
}

int32_t ReadHandle(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  std::string rest = text.substr(i);
  int base = 10;
  bool negative = false;
  if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
    base = 16, rest = rest.substr(2);
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    base = 16, rest = rest.substr(1);
  } else if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-', rest = rest.substr(1);
  }
  if (rest.empty()) return 0;
  const char* digits = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  if (rest.find_first_not_of(digits) != std::string::npos) return 0;
  size_t first = rest.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  rest = rest.substr(first);
  if (rest.size() > 10) return 0;
  uint64_t value = std::stoull(rest, nullptr, base);
  if (base == 16) return value > 0xFFFFFFFFull ? 0 : static_cast<int32_t>(static_cast<uint32_t>(value));
  if (value > (negative ? 2147483648ull : 2147483647ull)) return 0;
  return static_cast<int32_t>(negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The platform's command line ends at its first zero.
  std::string line(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> arguments = Split(line);

  // Every argument, into buffers of several sizes, each exactly as large as
  // it is said to be, so that a write past it is caught.
  for (size_t index = 0; index <= arguments.size() && index < 8; ++index) {
    std::string expected = index < arguments.size() ? arguments[index] : "";
    for (size_t bufferSize : {size_t{1}, size_t{2}, size_t{16}, expected.size(), expected.size() + 1, size_t{256}}) {
      if (bufferSize == 0) continue;
      std::unique_ptr<char[]> buffer(new char[bufferSize]);
      bool fits = defsaver::CopyArgument(line.c_str(), static_cast<int>(index), buffer.get(), bufferSize);
      FUZZ_CHECK(fits == (expected.size() < bufferSize));
      FUZZ_CHECK(buffer[std::min(expected.size(), bufferSize - 1)] == '\0');
      FUZZ_CHECK(expected.compare(0, bufferSize - 1, buffer.get()) == 0);
    }
  }

  FUZZ_CHECK(defsaver::ParseHandleParam(line.c_str()) == ReadHandle(line));

  std::string switchText = arguments.size() > 1 ? arguments[1].substr(0, 15) : "";
  std::string handleText = arguments.size() > 2 ? arguments[2] : "";
  int32_t handle = handleText.size() < defsaver::HandleBufferSize ? ReadHandle(handleText) : 0;
  defsaver::ModeChoice choice = defsaver::ChooseMode(line.c_str());
  uint8_t mode = 0;
  int32_t parent = 0;
  char letter = switchText.size() > 1 ? Upper(switchText[1]) : '\0';
  if (switchText.empty()) {
    mode = defsaver::ModeConfigure;
  } else if (switchText[0] == '/' || switchText[0] == '-') {
    mode = letter == 'S' ? defsaver::ModeSaver
           : letter == 'P' || letter == 'L' ? defsaver::ModePreview
           : letter == 'A' ? defsaver::ModeChangePassword
                           : defsaver::ModeConfigure;
    if (letter == 'P' || letter == 'L' || letter == 'A' || letter == 'C') parent = handle;
  }
  FUZZ_CHECK(choice.mode == mode);
  FUZZ_CHECK(choice.parentWindow == parent);
  FUZZ_CHECK(choice.isPreview == (mode == defsaver::ModePreview ? 1 : 0));
  FUZZ_CHECK(choice.ownerIsForeground == (mode == defsaver::ModeConfigure && letter == 'C' && parent == 0));
  return 0;
}
