// The fuzzers' seeds and every input that once found a fault (fuzz/seeds, fuzz/regressions),
// replayed through the same checks the fuzz targets make.
#include "FuzzChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// Runs `check` on every file kept for `target`; answers how many there were.
int replay(const std::string& target, bool (*check)(const std::uint8_t*, std::size_t)) {
  int n = 0;
  for (const char* kind : {"seeds", "regressions"}) {
    const fs::path dir = fs::path(TUMBLE_FUZZ_DIR) / kind / target;
    if (!fs::is_directory(dir)) {
      continue;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(check(bytes.data(), bytes.size())) << entry.path();
      ++n;
    }
  }
  return n;
}

TEST(FuzzInputs, InputScripts) { EXPECT_GT(replay("fuzz_input_script", fuzz::inputScript), 0); }
TEST(FuzzInputs, LevelsDocuments) { EXPECT_GT(replay("fuzz_levels", fuzz::levels), 0); }
TEST(FuzzInputs, CommandLines) { EXPECT_GT(replay("fuzz_options", fuzz::commandLine), 0); }
TEST(FuzzInputs, StoreFiles) { EXPECT_GT(replay("fuzz_store_open", fuzz::storeOpen), 0); }

}  // namespace
