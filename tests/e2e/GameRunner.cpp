// Process handling for end-to-end tests.
#include "e2e/GameRunner.h"

#include "engine/core/Engine.h"
#include "state/GlobalDataCenter.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// Forks and executes the game binary for the tests and hands back what it did. runGame makes a
// scratch directory, sends the child's output to files in it, waits for the child, reads both
// files and removes the directory. startGame returns the process id at once and leaves the waiting
// to its caller. linesOf filters trace text that was captured, while storeLevel starts no process
// but builds an engine inside the test itself.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened yields no characters, so the result is then an empty string.
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::filesystem::path freshDir(const std::string& name) {
  // The process id keeps test programs running side by side apart. Within one process the same
  // name gives the same path, so a second call with that name wipes what the first one left.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tumbleorb-e2e-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& text) {
  const auto p = dir / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

namespace {

/// In a forked child: runs the game binary with `args`; never returns.
[[noreturn]] void execGame(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string bin = TUMBLE_BINARY;
  argv.push_back(bin.data());
  // execv takes pointers to writable characters, and argv points into these strings, so both bin
  // and copy must stay alive and unchanged until the call.
  std::vector<std::string> copy = args;
  for (auto& a : copy) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  ::execv(bin.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

int startGame(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (std::freopen("/dev/null", "wb", stdout) == nullptr || std::freopen("/dev/null", "wb", stderr) == nullptr) {
      ::_exit(127);
    }
    execGame(args);
  }
  return pid;
}

RunResult runGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env, unsigned timeoutSeconds) {
  // Gives each call in this process its own directory name: run0, run1 and so on.
  static int counter = 0;
  const auto dir = freshDir("run" + std::to_string(counter++));
  const auto outPath = dir / "stdout";
  const auto errPath = dir / "stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const EnvChange& change : env) {
      if (change.value) {
        ::setenv(change.name.c_str(), change.value->c_str(), 1);
      } else {
        ::unsetenv(change.name.c_str());
      }
    }
    if (std::freopen(outPath.c_str(), "wb", stdout) == nullptr || std::freopen(errPath.c_str(), "wb", stderr) == nullptr) {
      ::_exit(127);
    }
    if (timeoutSeconds > 0) {
      ::alarm(timeoutSeconds);  // survives the exec: the game is ended by SIGALRM
    }
    execGame(args);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  RunResult r;
  // A signal's number is added to 128, as shells do: SIGKILL (9) reads as 137 and SIGALRM (14) as
  // 142.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  std::filesystem::remove_all(dir);
  return r;
}

std::vector<std::string> linesOf(const std::string& jsonl, const std::string& ev, const std::string& op) {
  std::vector<std::string> out;
  std::istringstream in(jsonl);
  std::string line;
  while (std::getline(in, line)) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value and the
    // line is skipped.
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      continue;
    }
    if (j.value("ev", "") == ev && (op.empty() || j.value("op", "") == op)) {
      out.push_back(line);
    }
  }
  return out;
}

void storeLevel(const std::filesystem::path& dataDir, int level) {
  std::filesystem::create_directories(dataDir);
  engine::EngineConfig config;
  config.headless = true;
  config.dataDir = dataDir;
  engine::Engine e(config);
  GlobalDataCenter::Instance().setLevel(level);  // saved at once, and closed with the engine
}

}  // namespace e2e
