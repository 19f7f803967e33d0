// The persistent store: values by kind, saves across reopening, and what opening does with files
// that are empty, foreign, damaged or in a place that cannot be written.
#include "engine/store/PrefsStore.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;
using engine::PrefsStore;
namespace fs = std::filesystem;

/// A log that remembers its warnings.
struct CapturedLog {
  // The sink holds `this`, so a CapturedLog has to stay at the address it was built at. Tests
  // declare it before the store, so it outlives the store and still catches a warning logged while
  // the store closes.
  CapturedLog() {
    log.addSink([this](LogLevel level, std::string_view text) {
      if (level >= LogLevel::Warn) {
        // Copied into a string, because a string_view does not own the text it shows.
        warnings.emplace_back(text);
      }
    });
  }
  Log log;
  std::vector<std::string> warnings;
};

void writeFile(const fs::path& path, const std::string& bytes) {
  // `trunc` drops what the file held, so an empty `bytes` leaves a file of zero length. The stream
  // closes on return, before a store opens the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const fs::path& path) {
  std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

/// The files in `dir` whose names start with `prefix`.
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
  // Directory order is unspecified, so callers rely only on the number of matches, or on the
  // single one.
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(prefix)) {
      out.push_back(e.path());
    }
  }
  return out;
}

TEST(PrefsStore, ValuesReadBackOnlyAsTheKindTheyWereSetAs) {
  CapturedLog c;
  auto store = PrefsStore::inMemory(c.log);
  store->setInt("i", 42);
  store->setFloat("f", 0.1f);
  store->setText("t", "hello");

  EXPECT_EQ(store->getInt("i"), 42);
  EXPECT_EQ(store->getFloat("f"), 0.1f);
  EXPECT_EQ(store->getText("t"), "hello");
  // The wrong kind reads as absent, though the key exists.
  EXPECT_EQ(store->getFloat("i"), std::nullopt);
  EXPECT_EQ(store->getText("i"), std::nullopt);
  EXPECT_EQ(store->getInt("f"), std::nullopt);
  EXPECT_EQ(store->getInt("t"), std::nullopt);
  EXPECT_TRUE(store->hasKey("t"));
  EXPECT_FALSE(store->hasKey("absent"));
  EXPECT_EQ(store->getInt("absent"), std::nullopt);

  // A later set replaces the value and its kind.
  store->setText("i", "now text");
  EXPECT_EQ(store->getInt("i"), std::nullopt);
  EXPECT_EQ(store->getText("i"), "now text");
  EXPECT_TRUE(store->isInMemory());
  EXPECT_TRUE(c.warnings.empty());
}

TEST(PrefsStore, SavedValuesOfEveryKindSurviveReopening) {
  testing_support::TempDir dir;
  CapturedLog c;
  // Keys and values that would break SQL built from text.
  const std::string nasty = "x'); DROP TABLE prefs; --";
  {
    // The inner block closes this store, so the values checked below come from the file and not
    // from a live object.
    auto store = PrefsStore::open(dir.path(), c.log);
    ASSERT_FALSE(store->isInMemory());
    EXPECT_EQ(store->path(), dir.path() / "prefs.sqlite3");
    store->setInt("curr_level", 7);
    store->setInt("min", std::numeric_limits<int>::min());
    store->setFloat("delay", 0.1f);
    store->setText(nasty, nasty);
    store->setText("empty", "");
    store->setText("utf8", "mi\xC3\xA9rcoles, 23 de diciembre de 2026");
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_TRUE(store->save());
    EXPECT_FALSE(store->hasUnsavedChanges());
  }
  auto store = PrefsStore::open(dir.path(), c.log);
  EXPECT_EQ(store->getInt("curr_level"), 7);
  EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
  // Exact comparison is right here: a float widened to SQLite's 8-byte real and narrowed back is
  // the same float.
  EXPECT_EQ(store->getFloat("delay"), 0.1f);
  EXPECT_EQ(store->getText(nasty), nasty);
  // An empty text is a value: this compares with "", and a nullopt would fail it.
  EXPECT_EQ(store->getText("empty"), "");
  EXPECT_EQ(store->getText("utf8"), "mi\xC3\xA9rcoles, 23 de diciembre de 2026");
  EXPECT_EQ(store->integrityCheck(), "ok");
  EXPECT_TRUE(c.warnings.empty());
}

TEST(PrefsStore, UnsavedValuesAreSeenAtOnceAndReachTheFileOnlyOnSave) {
  testing_support::TempDir dir;
  CapturedLog c;
  auto writer = PrefsStore::open(dir.path(), c.log);
  auto reader = PrefsStore::open(dir.path(), c.log);  // another connection to the same file
  writer->setInt("scores", 3);
  EXPECT_EQ(writer->getInt("scores"), 3);
  EXPECT_FALSE(reader->hasKey("scores"));
  EXPECT_TRUE(writer->save());
  // The reader is not reopened and has already looked this key up in vain, so an answer remembered
  // from before the save would fail here.
  EXPECT_EQ(reader->getInt("scores"), 3);
  // A save with nothing to write still succeeds, and counts.
  EXPECT_TRUE(writer->save());
  EXPECT_EQ(writer->saveCount(), 2u);
}

TEST(PrefsStore, ZeroByteFileIsAValidEmptyStore) {
  testing_support::TempDir dir;
  writeFile(dir.path() / "prefs.sqlite3", "");
  CapturedLog c;
  {
    auto store = PrefsStore::open(dir.path(), c.log);
    EXPECT_FALSE(store->isInMemory());
    EXPECT_FALSE(store->hasKey("curr_level"));
    store->setInt("curr_level", 2);
    EXPECT_TRUE(store->save());
  }
  // The store above is closed by now, so the 2 has to come from the file that began at zero bytes.
  EXPECT_EQ(PrefsStore::open(dir.path(), c.log)->getInt("curr_level"), 2);
  EXPECT_TRUE(c.warnings.empty());
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

/// Damage done to a saved store file, by name.
struct Damage {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*apply)(const fs::path& file);
};

/// Fills a store with enough rows to span many pages, saved and closed.
void fillStore(const fs::path& dir) {
  Log quiet;
  auto store = PrefsStore::open(dir, quiet);
  // 400 values of 100 characters are 40000 bytes before keys and overhead, so the file runs well
  // past its second 4096-byte block, where one of the damages lands.
  for (int i = 0; i < 400; ++i) {
    store->setText("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
  }
  // The store is destroyed on return, so it no longer has the file open when the damage is
  // applied.
  store->save();
}

void overwrite(const fs::path& file, std::streamoff at, const std::string& bytes) {
  // `in | out` opens an existing file without truncating it, so only the bytes from `at` onwards
  // change and the rest of the database stays as saved.
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f << bytes;
}

// The first two replace the whole file; the other two patch it in place. The torn header leaves
// the 16-byte SQLite signature intact, so the file still looks like a database at first sight. Its
// string needs the explicit length 5, since the zero bytes would otherwise end it after two. The
// garbage covers bytes 4104 to 7103, inside the second 4096-byte block, so the header stays good
// and the damage sits deeper.
const Damage kDamages[] = {
    {"a text file", [](const fs::path& f) { writeFile(f, "level=3\nscores=10\n"); }},
    {"random bytes", [](const fs::path& f) { writeFile(f, std::string(5000, '\x5a')); }},
    {"a torn header",
     [](const fs::path& f) { overwrite(f, 16, std::string("\xff\xff\x00\x00\x07", 5)); }},
    {"a page of garbage", [](const fs::path& f) { overwrite(f, 4096 + 8, std::string(3000, '\x9c')); }},
};

TEST(PrefsStore, DamagedOrForeignFileIsKeptAsideAndTheStoreStartsEmpty) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    testing_support::TempDir dir;
    fillStore(dir.path());
    const fs::path file = dir.path() / "prefs.sqlite3";
    d.apply(file);
    // Taken before the store opens the file, to prove below that the copy kept aside is the
    // damaged file byte for byte.
    const std::string damagedBytes = readFile(file);

    CapturedLog c;
    {
      auto store = PrefsStore::open(dir.path(), c.log);
      EXPECT_FALSE(store->isInMemory());
      // Rows are not salvaged from a damaged file: key1 was saved by fillStore, yet the new store
      // has to start without it.
      EXPECT_FALSE(store->hasKey("key1"));
      store->setInt("curr_level", 4);
      EXPECT_TRUE(store->save());
    }
    ASSERT_EQ(c.warnings.size(), 1u);
    EXPECT_NE(c.warnings[0].find("kept aside as"), std::string::npos) << c.warnings[0];
    const auto aside = filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damagedBytes);
    // The new file is sound and keeps what was saved into it.
    auto again = PrefsStore::open(dir.path(), c.log);
    EXPECT_EQ(again->getInt("curr_level"), 4);
    EXPECT_EQ(again->integrityCheck(), "ok");
    EXPECT_EQ(c.warnings.size(), 1u);
  }
}

/// Runs `sql` with the sqlite3 program on `file`, as a player or support tool would; false when
/// the program is not installed.
bool sqliteCli(const fs::path& file, const std::string& sql) {
  // The SQL goes in through a file on standard input, so its quotes are not read by the shell.
  const fs::path script = file.parent_path() / "edit.sql";
  writeFile(script, sql);
  const std::string cmd = "sqlite3 '" + file.string() + "' < '" + script.string() + "' 2>/dev/null";
  // A shell that cannot find the program ends with a non-zero status, which gives false here and
  // lets the caller skip its test.
  return std::system(cmd.c_str()) == 0;
}

TEST(PrefsStore, ForeignTableShapeIsKeptAside) {
  testing_support::TempDir dir;
  const fs::path file = dir.path() / "prefs.sqlite3";
  // This is a sound SQLite database, so the file itself gives no error; only the columns of its
  // prefs table are wrong.
  if (!sqliteCli(file, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', 1);")) {
    GTEST_SKIP() << "the sqlite3 program is not installed";
  }
  CapturedLog c;
  auto store = PrefsStore::open(dir.path(), c.log);
  EXPECT_FALSE(store->isInMemory());
  store->setInt("curr_level", 2);
  EXPECT_TRUE(store->save());
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("no usable prefs table"), std::string::npos) << c.warnings[0];
  EXPECT_EQ(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 1u);
}

TEST(PrefsStore, RowsEditedByHandReadAsTheirKindOrAsAbsent) {
  testing_support::TempDir dir;
  CapturedLog c;
  // The temporary store is destroyed at the end of this statement, so the file is closed before
  // the sqlite3 program edits it.
  PrefsStore::open(dir.path(), c.log);  // creates the table
  const fs::path file = dir.path() / "prefs.sqlite3";
  if (!sqliteCli(file, "INSERT INTO prefs VALUES('curr_level', 'int', 'three');"
                       "INSERT INTO prefs VALUES('init_ads_delay', 'float', 2);"
                       "INSERT INTO prefs VALUES('scores', 'int', 12.5);"
                       "INSERT INTO prefs VALUES('big', 'int', 9000000000);"
                       "INSERT INTO prefs VALUES('name', 'text', x'41');")) {
    GTEST_SKIP() << "the sqlite3 program is not installed";
  }
  auto store = PrefsStore::open(dir.path(), c.log);
  // hasKey asks only whether the row exists, so a row whose value does not fit its kind is present
  // here and still absent to getInt.
  EXPECT_TRUE(store->hasKey("curr_level"));
  EXPECT_EQ(store->getInt("curr_level"), std::nullopt);
  // A whole number under the kind 'float' is accepted and widened.
  EXPECT_EQ(store->getFloat("init_ads_delay"), 2.0f);
  // 12.5 is not cut down to 12.
  EXPECT_EQ(store->getInt("scores"), std::nullopt);
  // 9000000000 is above the int maximum of 2147483647; it has to read as absent, not wrapped or
  // clamped.
  EXPECT_EQ(store->getInt("big"), std::nullopt);
  // x'41' is a one-byte blob, and a blob does not pass as text even where its byte would be a
  // letter.
  EXPECT_EQ(store->getText("name"), std::nullopt);
  EXPECT_TRUE(c.warnings.empty());
}

TEST(PrefsStore, SecondDamagedFileInTheSameSecondGetsItsOwnAsideName) {
  testing_support::TempDir dir;
  CapturedLog c;
  // Both rounds normally fall within one second, so an aside name made from the time in seconds
  // alone would be the same twice and the second file could replace the first.
  for (int i = 0; i < 2; ++i) {
    writeFile(dir.path() / "prefs.sqlite3", "not a database " + std::to_string(i));
    PrefsStore::open(dir.path(), c.log);
  }
  EXPECT_EQ(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 2u);
}

TEST(PrefsStore, UnwritableDataDirLeavesAnInMemoryStoreWithOneWarning) {
  testing_support::TempDir dir;
  writeFile(dir.path() / "plain-file", "x");
  CapturedLog c;
  // The path runs through a regular file, so the directory cannot be created whatever rights the
  // user has, even as root.
  auto store = PrefsStore::open(dir.path() / "plain-file" / "data", c.log);
  EXPECT_TRUE(store->isInMemory());
  ASSERT_EQ(c.warnings.size(), 1u);
  EXPECT_NE(c.warnings[0].find("in memory"), std::string::npos) << c.warnings[0];
  store->setInt("curr_level", 3);
  // In memory, save still reports success, so a true result alone does not prove that anything
  // reached a file.
  EXPECT_TRUE(store->save());
  EXPECT_EQ(store->getInt("curr_level"), 3);
  EXPECT_EQ(c.warnings.size(), 1u);
}

TEST(PrefsStore, StoreThatCannotBeWrittenStillShowsWhatTheFileHolds) {
  testing_support::TempDir dir;
  CapturedLog c;
  {
    auto store = PrefsStore::open(dir.path(), c.log);
    store->setInt("curr_level", 9);
    store->save();
  }
  // The write-ahead log's shared-memory index cannot be made: the file opens read-only at best.
  fs::create_directory(dir.path() / "prefs.sqlite3-shm");
  auto store = PrefsStore::open(dir.path(), c.log);
  EXPECT_TRUE(store->isInMemory());
  // In memory, yet not empty: the value saved earlier is still readable.
  EXPECT_EQ(store->getInt("curr_level"), 9);
  EXPECT_EQ(c.warnings.size(), 1u);
  // The file is sound and only its surroundings are at fault, so it must stay in place.
  EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
}

TEST(PrefsStore, EmptyDataDirMeansInMemoryWithoutWarnings) {
  CapturedLog c;
  // An empty path asks for a store without a file, so unlike a directory that fails, it gives no
  // warning.
  auto store = PrefsStore::open({}, c.log);
  EXPECT_TRUE(store->isInMemory());
  EXPECT_TRUE(store->path().empty());
  EXPECT_TRUE(c.warnings.empty());
}


/// Another program holding the store's write lock until release() (or its end).
class WriteLockHolder {
 public:
  explicit WriteLockHolder(const fs::path& file) {
    sqlite3_open(file.c_str(), &m_db);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. With no busy timeout set, a lock already taken elsewhere leaves m_held false instead
    // of blocking.
    m_held = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLockHolder() {
    release();
    sqlite3_close(m_db);
  }
  bool held() const { return m_held; }
  void release() {
    // The flag makes a second call do nothing, so the destructor can follow an explicit release().
    if (m_held) {
      sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
      m_held = false;
    }
  }

 private:
  sqlite3* m_db = nullptr;
  bool m_held = false;
};

TEST(PrefsStore, TwoInstancesStartingTogetherBothSaveToTheFile) {
  for (int round = 0; round < 20; ++round) {
    testing_support::TempDir dir;
    // Two processes, as two copies of the game would be: each opens, saves its key and says
    // through its exit code whether the store reached the file.
    pid_t children[2] = {};
    for (int k = 0; k < 2; ++k) {
      children[k] = ::fork();
      // The child leaves through _exit inside this branch, so it neither forks children of its own
      // nor runs the rest of the test.
      if (children[k] == 0) {
        Log log;
        auto store = PrefsStore::open(dir.path(), log);
        store->setInt("from" + std::to_string(k), k + 1);
        const bool saved = store->save();
        const bool inMemory = store->isInMemory();
        // _exit runs no destructors, so the store is closed by hand, after both results have been
        // read from it.
        store.reset();
        ::_exit(inMemory ? 3 : saved ? 0 : 4);
      }
    }
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      // 0 means saved to the file, 3 in memory, 4 a failed save. The child tests for memory first,
      // because save() succeeds there too and would otherwise pass for 0.
      EXPECT_EQ(WEXITSTATUS(status), 0) << "round " << round << (WEXITSTATUS(status) == 3 ? ": fell back to memory" : "");
    }
    CapturedLog c;
    auto store = PrefsStore::open(dir.path(), c.log);
    // Both keys must be there: had one process replaced the file the other had just created, one
    // of them would be missing.
    EXPECT_EQ(store->getInt("from0"), 1) << "round " << round;
    EXPECT_EQ(store->getInt("from1"), 2) << "round " << round;
  }
}

TEST(PrefsStore, FailedSavesWarnOnceAndWhatIsLostAtExitIsNamedInOneLine) {
  testing_support::TempDir dir;
  CapturedLog c;
  auto store = PrefsStore::open(dir.path(), c.log);
  WriteLockHolder other(store->path());
  ASSERT_TRUE(other.held());
  store->setInt("curr_level", 5);
  store->setText("note", "a\nb");
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(store->save());
  }
  EXPECT_TRUE(store->hasUnsavedChanges());
  ASSERT_EQ(c.warnings.size(), 1u);  // not one a save
  // Destroyed while `other` still holds the lock, so the last attempt to save fails too and the
  // values are really lost.
  store.reset();
  ASSERT_EQ(c.warnings.size(), 2u);
  const std::string& lost = c.warnings.back();
  EXPECT_NE(lost.find("could not be saved"), std::string::npos) << lost;
  EXPECT_NE(lost.find("curr_level=5"), std::string::npos) << lost;
  // The newline in the value appears as a backslash and an n, which keeps the report on one line.
  EXPECT_NE(lost.find("note='a\\nb'"), std::string::npos) << lost;
}

TEST(PrefsStore, ValuesUnsavedAtExitAreSavedOnceTheFileIsFreeAgain) {
  testing_support::TempDir dir;
  CapturedLog c;
  {
    auto store = PrefsStore::open(dir.path(), c.log);
    WriteLockHolder other(store->path());
    store->setInt("curr_level", 7);
    EXPECT_FALSE(store->save());
    // The other program lets go while this one is closing.
    std::thread release([&other] {
      // The lock outlasts the start of the reset below, so closing has to wait or try again rather
      // than give up at the first refusal.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other.release();
    });
    store.reset();
    // The thread uses `other` by reference, so it must end before the block destroys that object.
    release.join();
  }
  EXPECT_EQ(c.warnings.size(), 1u);  // the failed save; nothing is lost
  auto reopened = PrefsStore::open(dir.path(), c.log);
  EXPECT_EQ(reopened->getInt("curr_level"), 7);
}

}  // namespace
