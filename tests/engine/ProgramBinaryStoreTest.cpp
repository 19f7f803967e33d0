// The renderer's store of linked programs between starts: what it saves it loads back under the
// same key only, and a damaged or foreign file is never handed to the driver.
#include "engine/render/ProgramBinaryStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using engine::ProgramBinaryStore;

// Saves program binaries into throwaway folders, tampers with the stored file and checks what load
// gives back. The damage test needs its helpers in a fixed order: save, find the file with
// onlyFile, read it with contents, change the bytes, put them back with write, then load. Nothing
// carries over between tests, as each makes its own TempDir. onlyFile gives an empty path unless
// the folder holds exactly one entry, so a caller must check for that.
std::filesystem::path onlyFile(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    files.push_back(e.path());
  }
  return files.size() == 1 ? files.front() : std::filesystem::path();
}

std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next load.
void write(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ProgramBinaryStore, LoadsWhatWasSavedUnderItsKeyAndNothingElse) {
  testing_support::TempDir tmp;
  const ProgramBinaryStore store(tmp.path() / "programs");  // made by the first save
  const ProgramBinaryStore::Binary a{0x8740, {1, 2, 3, 4, 5}};
  // 70000 bytes is more than a 16-bit length can hold (65535).
  const ProgramBinaryStore::Binary b{7, std::vector<std::uint8_t>(70000, 0xab)};
  // The folder does not exist yet, and a load from it must come back empty rather than throw.
  EXPECT_FALSE(store.load("driver\nvs\nfs"));
  ASSERT_TRUE(store.save("driver\nvs\nfs", a));
  ASSERT_TRUE(store.save("driver\nvs2\nfs", b));
  EXPECT_EQ(store.load("driver\nvs\nfs"), a);
  EXPECT_EQ(store.load("driver\nvs2\nfs"), b);
  EXPECT_FALSE(store.load("other driver\nvs\nfs"));
  // A new binary under the same key replaces the old one.
  ASSERT_TRUE(store.save("driver\nvs\nfs", b));
  EXPECT_EQ(store.load("driver\nvs\nfs"), b);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(store.dir())) {
    ++files;
  }
  EXPECT_EQ(files, 2u) << "one file a key, nothing left half-written beside them";
}

TEST(ProgramBinaryStore, ADamagedOrForeignFileLoadsNothing) {
  const std::string key = "driver\nvertex source\nfragment source";
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
  };
  // The offsets take the key to start at byte 12: index 14 is its third byte, so the 'i' of
  // "driver" becomes 'h', and 12 + key.size() is the first byte after the key.
  const Case cases[] = {
      {"cut short in the binary", [](const std::string& f) { return f.substr(0, f.size() - 3); }},
      {"cut short in the key", [](const std::string& f) { return f.substr(0, 12); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"bytes after the binary", [](const std::string& f) { return f + "x"; }},
      {"another tag", [](std::string f) { f[0] = 'X'; return f; }},
      {"another key under the same name", [](std::string f) { f[14] ^= 1; return f; }},
      {"a binary length beyond reason",
       [&](std::string f) { f[12 + key.size() + 3] = '\x7f'; return f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir tmp;
    const ProgramBinaryStore store(tmp.path());
    ASSERT_TRUE(store.save(key, {1, {9, 8, 7, 6, 5, 4}}));
    const std::filesystem::path file = onlyFile(tmp.path());
    ASSERT_FALSE(file.empty());
    write(file, c.damage(contents(file)));
    EXPECT_FALSE(store.load(key));
  }
}

TEST(ProgramBinaryStore, ASaveThatCannotBeWrittenSaysSoAndLeavesNothing) {
  testing_support::TempDir tmp;
  write(tmp.path() / "file", "not a folder");
  // A plain file stands where the parent folder would be, so the folder cannot be made.
  const ProgramBinaryStore store(tmp.path() / "file" / "programs");
  EXPECT_FALSE(store.save("key", {1, {1, 2, 3}}));
  EXPECT_FALSE(store.load("key"));
  // This folder can be written to, which leaves the empty binary as the reason for the refusal.
  EXPECT_FALSE(ProgramBinaryStore(tmp.path()).save("key", {1, {}})) << "an empty binary is no program";
}

}  // namespace
