// Runs the tumbleorb binary for end-to-end tests: arguments in, exit code and output back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Changes to the environment of a run: a name with a value sets it, without one unsets it.
struct EnvChange {
  std::string name;
  std::optional<std::string> value;
};

/// Runs tumbleorb with `args` (each passed as one argument) and collects its output. With a
/// `timeoutSeconds`, a run still going then is killed (and reads as exit code 128 + SIGALRM).
RunResult runGame(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {},
                  unsigned timeoutSeconds = 0);

/// Starts tumbleorb with `args`, its output thrown away; answers the process id.
int startGame(const std::vector<std::string>& args);

/// A fresh, empty directory under the system's temporary directory.
std::filesystem::path freshDir(const std::string& name);

/// Writes `text` to a file in `dir` and answers its path.
std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& text);

/// Stores `level` as the level the next run on `dataDir` starts at, as a player who got there would.
void storeLevel(const std::filesystem::path& dataDir, int level);

/// A level on which a press held from the start (at 0.3 to 0.5 s, seed 1) smashes more than a
/// fifth of the figures, lights no fire mode and dies on a wall well within two seconds: the first
/// levels teach fire mode with a wall-free top, and a held press there lights it or finishes.
constexpr int kHeldPressCrashLevel = 6;

/// The trace lines of `jsonl` whose "ev" is `ev` (and "op" is `op` when given).
std::vector<std::string> linesOf(const std::string& jsonl, const std::string& ev, const std::string& op = "");

}  // namespace e2e
