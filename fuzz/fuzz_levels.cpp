// libFuzzer target: fuzz::levels (FuzzChecks.h).
#include "FuzzChecks.h"

// Traps when parsing gives both a list and an error, or neither.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::levels(data, size)) {
    __builtin_trap();
  }
  return 0;
}
