// The program's entry: parse the command line, prepare the run, run it.
#include "app/App.h"

#include "app/GameSession.h"
#include "app/Options.h"
#include "engine/platform/Window.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app {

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
