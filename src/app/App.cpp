// The program's entry: parse the command line, prepare the run, run it.
#include "app/App.h"

#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/platform/Window.h"

#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

namespace {

/// Set before any thread starts. Start-up allocates and lets go of many large blocks (pictures,
/// their rows turned over for upload, the driver's copies); by default the C library, once it
/// has handed a large block back to the system, serves blocks up to that size from its heap
/// instead, where those freed between live ones stay resident for the whole run.
/// Blocks of 128 KB or more come straight from the system and go back to it when freed; the
/// software renderer's 64 KB blocks, allocated anew every frame, stay in the heap and are reused.
void holdLittleFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int App::main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.emplace_back(argv[i]);
  }
  const ParseResult parsed = parseOptions(args);
  if (!parsed.out.empty()) {
    std::fputs(parsed.out.c_str(), stdout);
  }
  if (!parsed.options) {
    if (!parsed.err.empty()) {
      std::fprintf(stderr, "%s\n", parsed.err.c_str());
    }
    return parsed.exitCode;
  }
  if (!parsed.options->headless) {
    holdLittleFreedMemory();
  }
  std::string error;
  if (!parsed.options->headless && !engine::Window::displayAvailable(error)) {
    std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<GameSession> session = GameSession::create(*parsed.options, error);
  if (!session) {
    std::fprintf(stderr, "tumbleorb: %s\n", error.c_str());
    return 2;
  }
  return session->run();
}

}  // namespace app
