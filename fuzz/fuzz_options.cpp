// libFuzzer target: fuzz::commandLine (FuzzChecks.h).
#include "FuzzChecks.h"

// Traps on a false check; empty input is parsed as no arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::commandLine(data, size)) {
    __builtin_trap();
  }
  return 0;
}
