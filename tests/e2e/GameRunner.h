// Runs the tumbleorb binary for end-to-end tests: arguments in, exit code and output back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs tumbleorb with `args` (each passed as one argument) and collects its output.
RunResult runGame(const std::vector<std::string>& args);

/// A fresh, empty directory under the system's temporary directory.
std::filesystem::path freshDir(const std::string& name);

/// Writes `text` to a file in `dir` and answers its path.
std::filesystem::path writeFile(const std::filesystem::path& dir, const std::string& name, const std::string& text);

/// The trace lines of `jsonl` whose "ev" is `ev` (and "op" is `op` when given).
std::vector<std::string> linesOf(const std::string& jsonl, const std::string& ev, const std::string& op = "");

}  // namespace e2e
