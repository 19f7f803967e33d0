// libFuzzer target: fuzz::inputScript (FuzzChecks.h).
#include "FuzzChecks.h"

// Turns a false answer from the check into a trap, which libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!fuzz::inputScript(data, size)) {
    __builtin_trap();
  }
  return 0;
}
