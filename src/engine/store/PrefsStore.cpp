// The persistent key-value store on SQLite: opening with its checks and fallbacks, reads, saves.
#include "engine/store/PrefsStore.h"

#include "engine/core/Printable.h"
#include "engine/platform/SavedFiles.h"
#include "engine/platform/Threads.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

namespace engine {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK (type IN ('int','float','text')), value NOT NULL)";
constexpr const char* kSelect = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

/// How long a save waits for another program that holds the write lock, milliseconds. Short,
/// so a save never costs a frame; a save that finds the file busy is retried by the next one.
constexpr int kBusyTimeoutMs = 20;
/// How long opening waits for another program (a second instance starting or saving at the same
/// moment) to let go of the file, milliseconds: far longer than any save takes, so a second
/// instance never mistakes a busy file for one it cannot write.
constexpr int kOpenBusyTimeoutMs = 5000;
/// At exit, unsaved values are tried this many times, this far apart, before they are given up.
constexpr int kFinalSaveTries = 10;
constexpr std::chrono::milliseconds kFinalSaveWait{100};
/// Longest time between a save and the checkpoint that syncs it to the database file.
constexpr std::chrono::milliseconds kCheckpointInterval{1000};
/// Pages in the write-ahead log after which the checkpointer does not wait out the interval.
constexpr int kCheckpointPages = 1000;
/// Pages past which a save checkpoints by itself: only when the checkpointer cannot keep up
/// (another program keeps reading), so that the log cannot grow without bound.
constexpr int kForcedCheckpointPages = 20000;

struct DbClose {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

using Value = std::variant<int, float, std::string>;

std::string errorText(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr && sqlite3_errcode(db) == rc) {
    const std::string detail = sqlite3_errmsg(db);
    if (detail != text) {
      text += ": " + detail;
    }
  }
  return text;
}

Stmt prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  return Stmt(s);
}

/// Runs `sql` and hands back the first column of its first row (empty when there is none).
int queryText(sqlite3* db, const char* sql, std::string& out) {
  int rc = SQLITE_OK;
  Stmt s = prepare(db, sql, rc);
  if (rc != SQLITE_OK) {
    return rc;
  }
  out.clear();
  rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW) {
    if (const auto* t = sqlite3_column_text(s.get(), 0)) {
      out = reinterpret_cast<const char*>(t);
    }
    return SQLITE_OK;
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// Floats are written as the shortest decimal that reads back as the same float, so that
/// `sqlite3` shows 0.1 rather than 0.100000001490116.
double storedFloat(float v) {
  // The fewest significant digits that read back as `v` (nine always do). The program never
  // sets a C locale, so the decimal point is a point.
  char buf[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) {
      return std::strtod(buf, nullptr);
    }
  }
  return static_cast<double>(v);
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

/// Percent-encodes a path for an SQLite "file:" URI.
std::string fileUri(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char ch : path.string()) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

/// What went wrong while opening a file. Busy: another connection held a lock in a way the
/// busy handler cannot wait out (two first opens racing to switch the journal), so try again.
enum class Fault { None, Damaged, Unwritable, Busy };

struct Attempt {
  Db db;
  Fault fault = Fault::None;
  std::string reason;
};

Attempt fail(Fault fault, std::string reason) { return {nullptr, fault, std::move(reason)}; }

bool isBusy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

/// The fault an error code means while opening.
Fault faultOf(int rc) { return isDamage(rc) ? Fault::Damaged : isBusy(rc) ? Fault::Busy : Fault::Unwritable; }

/// Opens `path` read-write and checks it is a sound prefs database.
Attempt openFile(const std::filesystem::path& path) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    return fail(faultOf(rc), errorText(db.get(), rc));
  }
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    return fail(Fault::Unwritable, "the file is read-only");
  }
  // The first statement reads the header: a file that is not a database fails here.
  std::string mode;
  rc = queryText(db.get(), "PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) {
    return fail(faultOf(rc), errorText(db.get(), rc));
  }
  // With the log, NORMAL syncs at checkpoints only: a kill loses nothing that was committed, and
  // a power cut can only roll back to a checkpoint. Without it (a file system that cannot share
  // memory), every commit is synced.
  std::string ignored;
  rc = queryText(db.get(), mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                 ignored);
  if (rc == SQLITE_OK) {
    std::string check;
    // The full check, not the quick one: a table whose rows are missing from its key's index
    // passes the quick check, and saving into it damages the file further. The store is a few
    // pages, so the full check costs well under a millisecond.
    rc = queryText(db.get(), "PRAGMA integrity_check", check);
    if (rc == SQLITE_OK && check != "ok") {
      return fail(Fault::Damaged, "integrity_check: " + check);
    }
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // Reading can work where writing cannot (a folder where the log's index cannot be made):
    // take the write lock once. Another program holding it (busy) proves nothing either way.
    rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    } else if ((rc & 0xff) == SQLITE_BUSY) {
      rc = SQLITE_OK;  // held for longer than the open waits: still a file this run can write
    }
  }
  if (rc != SQLITE_OK) {
    return fail(faultOf(rc), errorText(db.get(), rc));
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  return {std::move(db), Fault::None, {}};
}

Db openMemory() {
  sqlite3* raw = nullptr;
  sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_exec(db.get(), kCreateTable, nullptr, nullptr, nullptr);
  return db;
}

/// Copies the rows of the file at `path`, opened read-only, into `to`. Best effort: the store
/// runs in memory because the file cannot be written, but the player's values can still show.
void copyRowsReadOnly(const std::filesystem::path& path, sqlite3* to) {
  // A write-ahead-log database in a folder that cannot be written opens read-only only as
  // immutable (which ignores an unmerged log), so that is the second try.
  const std::string tries[] = {fileUri(path) + "?mode=ro", fileUri(path) + "?mode=ro&immutable=1"};
  for (const std::string& uri : tries) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db from(raw);
    if (rc != SQLITE_OK) {
      continue;
    }
    Stmt rows = prepare(from.get(), "SELECT key, type, value FROM prefs", rc);
    if (rc != SQLITE_OK) {
      continue;
    }
    Stmt insert = prepare(to, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", rc);
    if (rc != SQLITE_OK) {
      return;
    }
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
      for (int i = 0; i < 3; ++i) {
        sqlite3_bind_value(insert.get(), i + 1, sqlite3_column_value(rows.get(), i));
      }
      sqlite3_step(insert.get());
      sqlite3_reset(insert.get());
    }
    return;
  }
}

/// Moves the damaged file and its log aside; the shared-memory index is rebuilt, so it goes.
/// Returns the new name, or empty when the file could not be moved.
std::filesystem::path moveAside(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  const std::string base = path.string() + ".corrupt-" + utcStamp();
  fs::path aside = base;
  std::error_code ec;
  for (int n = 1; fs::exists(aside, ec); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  fs::rename(path, aside, ec);
  if (ec) {
    return {};
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path side = path.string() + suffix;
    if (fs::exists(side, ec)) {
      fs::rename(side, aside.string() + suffix, ec);
      if (ec) {
        fs::remove(side, ec);
      }
    }
  }
  fs::remove(path.string() + "-shm", ec);
  return aside;
}

/// Copies the write-ahead log back into the database file on a thread and connection of its
/// own, so that the syncs a checkpoint needs (tens of milliseconds on a slow disk) never hold
/// up a save on the main thread. Every save wakes it; it checkpoints at most once per
/// kCheckpointInterval, sooner when the log grows long, so a power cut costs about that much.
class Checkpointer {
 public:
  explicit Checkpointer(std::filesystem::path path)
      : m_path(std::move(path)), m_thread([this] { run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_cv.notify_one();
    m_thread.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  /// A save was committed; `longLog` when the log has grown past kCheckpointPages.
  void wake(bool longLog) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_due = true;
      m_urgent = m_urgent || longLog;
    }
    m_cv.notify_one();
  }

 private:
  void run() {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Db db(raw);
    // A connection learns that the file keeps a log when it first reads it; until then it has
    // no log to checkpoint.
    std::string mode;
    if (rc == SQLITE_OK) {
      queryText(db.get(), "PRAGMA journal_mode", mode);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_cv.wait(lock, [this] { return m_due || m_stop; });
      if (m_stop) {
        return;
      }
      m_due = false;
      m_urgent = false;
      lock.unlock();
      if (rc == SQLITE_OK) {
        // Passive: copies what no reader still needs and never waits for the writer.
        sqlite3_wal_checkpoint_v2(db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      lock.lock();
      // The saves of the next moment gather into one checkpoint, unless the log grows long.
      m_cv.wait_for(lock, kCheckpointInterval, [this] { return m_urgent || m_stop; });
    }
  }

  std::filesystem::path m_path;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_due = false;     ///< A save was committed since the last checkpoint began.
  bool m_urgent = false;  ///< The log has grown long: no need to wait out the interval.
  bool m_stop = false;
  std::thread m_thread;  // last: starts once everything it uses exists
};

}  // namespace

struct PrefsStore::Impl {
  Impl(Log& l, Db d, std::filesystem::path p) : log(l), path(std::move(p)), db(std::move(d)) {}

  /// Prepares the statements; false (with `why`) when the table has another shape.
  bool prepareStatements(std::string& why) {
    int rc = SQLITE_OK;
    select = prepare(db.get(), kSelect, rc);
    if (rc == SQLITE_OK) {
      upsert = prepare(db.get(), kUpsert, rc);
    }
    if (rc != SQLITE_OK) {
      why = "no usable prefs table (" + errorText(db.get(), rc) + ")";
      select.reset();
      upsert.reset();
      return false;
    }
    return true;
  }

  /// Hands checkpoints of the file's log to a thread of their own (instead of SQLite's
  /// automatic checkpoint, which runs inside the save that crosses the threshold).
  void startCheckpointer() {
    if constexpr (!Threads::kAvailable) {
      return;  // without threads, SQLite's own checkpoint runs inside the save that fills the log
    }
    checkpointer = std::make_unique<Checkpointer>(path);
    sqlite3_wal_hook(
        db.get(),
        [](void* self, sqlite3* conn, const char* dbName, int pages) {
          if (pages >= kForcedCheckpointPages) {
            sqlite3_wal_checkpoint_v2(conn, dbName, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
          } else {
            static_cast<Impl*>(self)->checkpointer->wake(pages >= kCheckpointPages);
          }
          return SQLITE_OK;
        },
        this);
  }

  /// A saved row: whether it exists, and its value when it is of a kind the store writes.
  struct Saved {
    bool exists = false;
    std::optional<Value> value;
  };

  /// Reads the saved row under `key`. A failing read reads as absent.
  Saved readSaved(std::string_view key) const {
    sqlite3_stmt* s = select.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Saved out;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      out.exists = true;
      const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const std::string_view type = typeText != nullptr ? typeText : "";
      const int storage = sqlite3_column_type(s, 1);
      if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(s, 1);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
          out.value = static_cast<int>(v);
        }
      } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        out.value = static_cast<float>(sqlite3_column_double(s, 1));
      } else if (type == "text" && storage == SQLITE_TEXT) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        out.value = std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
      }
    } else if (rc != SQLITE_DONE && !readFailing) {
      readFailing = true;
      log.warn("store: reading '{}' from {} failed ({}); it reads as absent", key, where(),
               errorText(db.get(), rc));
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return out;
  }

  /// The value under `key`, unsaved first.
  std::optional<Value> read(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) {
      return it->second;
    }
    return readSaved(key).value;
  }

  template <class T>
  std::optional<T> get(std::string_view key) const {
    std::optional<Value> v = read(key);
    if (v && std::holds_alternative<T>(*v)) {
      return std::get<T>(std::move(*v));
    }
    return std::nullopt;
  }

  /// Binds and runs the upsert of one value.
  int write(const std::string& key, const Value& value) {
    sqlite3_stmt* s = upsert.get();
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
      sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
      sqlite3_bind_double(s, 3, storedFloat(*f));
    } else {
      const std::string& t = std::get<std::string>(value);
      sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
      sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool save() {
    ++saves;
    if (pending.empty()) {
      return true;
    }
    int rc = sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) {
      rc = write(it->first, it->second);
    }
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
      const std::string why = errorText(db.get(), rc);
      if (sqlite3_get_autocommit(db.get()) == 0) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      }
      lastError = why;
      // A full disk can fail and recover again and again: one warning a run, the rest in the
      // debug log, and what is still unsaved at exit in one line.
      if (!saveFailing) {
        saveFailing = true;
        if (!warnedSaveFailure) {
          warnedSaveFailure = true;
          log.warn("store: saving to {} failed ({}); the values are kept and saved again later", where(), why);
        } else {
          log.debug("store: saving to {} failed again ({})", where(), why);
        }
      }
      return false;
    }
    pending.clear();
    if (!path.empty()) {
      SavedFiles::persist();
    }
    if (saveFailing) {
      saveFailing = false;
      log.debug("store: saving to {} works again", where());
    }
    return true;
  }

  /// The last save: tries again for a moment, then says in one line what could not be saved.
  void finalSave() {
    for (int attempt = 0; !pending.empty() && attempt < kFinalSaveTries; ++attempt) {
      if (attempt > 0) {
        std::this_thread::sleep_for(kFinalSaveWait);
      }
      save();
    }
    if (pending.empty()) {
      return;
    }
    std::string values;
    for (const auto& [key, value] : pending) {
      values += values.empty() ? "" : ", ";
      values += printable(key, 40) + "=";
      if (const int* i = std::get_if<int>(&value)) {
        values += std::to_string(*i);
      } else if (const float* f = std::get_if<float>(&value)) {
        // fmt's shortest round-trip form: float to_chars is missing from some C++ libraries.
        values += fmt::format("{}", *f);
      } else {
        values += "'" + printable(std::get<std::string>(value), 40) + "'";
      }
    }
    log.error("store: {} value{} could not be saved to {} ({}) and {} lost: {}", pending.size(),
              pending.size() == 1 ? "" : "s", where(), lastError, pending.size() == 1 ? "is" : "are", values);
  }

  std::string where() const { return path.empty() ? std::string("memory") : path.string(); }

  Log& log;
  std::filesystem::path path;  ///< Empty when in memory.
  Db db;
  Stmt select;  // statements are declared after the connection, so they are finalized first
  Stmt upsert;
  /// Values set since the last successful save, by key.
  std::map<std::string, Value, std::less<>> pending;
  std::uint64_t saves = 0;
  /// Checkpoints a file's log; stopped first, so the connection closed last merges the log.
  std::unique_ptr<Checkpointer> checkpointer;
  mutable bool readFailing = false;  ///< A read failure was logged; later ones are not.
  bool saveFailing = false;          ///< The last save failed; cleared by a save that works.
  bool warnedSaveFailure = false;    ///< A save failure was warned of this run.
  std::string lastError;             ///< Why the last failed save failed.
};

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

PrefsStore::~PrefsStore() { m_impl->finalSave(); }

std::unique_ptr<PrefsStore> PrefsStore::inMemory(Log& log) {
  auto impl = std::make_unique<Impl>(log, openMemory(), std::filesystem::path{});
  std::string why;
  const bool ok = impl->prepareStatements(why);
  (void)ok;
  assert(ok && "The in-memory prefs table could not be prepared: out of memory?");
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& dataDir, Log& log) {
  if (dataDir.empty()) {
    return inMemory(log);
  }
  const std::filesystem::path path = dataDir / kFileName;
  // Falls back to memory, keeping what the file holds when it can still be read.
  auto inMemoryInstead = [&](const std::string& why) {
    log.warn("store: cannot write {} ({}); this run keeps its values in memory and saves nothing",
             path.string(), why);
    auto store = inMemory(log);
    copyRowsReadOnly(path, store->m_impl->db.get());
    return store;
  };

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    return inMemoryInstead("cannot create the folder: " + ec.message());
  }
  // Another instance opening or saving at the same moment can make an open fail at once with
  // "database is locked"; it lets go within milliseconds, so try again for a while.
  Attempt a = openFile(path);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenBusyTimeoutMs);
  while (a.fault == Fault::Busy && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    a = openFile(path);
  }
  std::string why = a.reason;
  auto impl = a.db ? std::make_unique<Impl>(log, std::move(a.db), path) : nullptr;
  if (impl && !impl->prepareStatements(why)) {
    impl.reset();
    a.fault = Fault::Damaged;
  }
  if (a.fault == Fault::Unwritable || a.fault == Fault::Busy) {
    return inMemoryInstead(why);
  }
  if (a.fault == Fault::Damaged) {
    const std::filesystem::path aside = moveAside(path);
    if (aside.empty()) {
      log.warn("store: {} is damaged ({}) and cannot be moved aside; this run keeps its values in "
               "memory and saves nothing",
               path.string(), why);
      return inMemory(log);
    }
    Attempt fresh = openFile(path);
    if (fresh.db) {
      impl = std::make_unique<Impl>(log, std::move(fresh.db), path);
    }
    std::string freshWhy = fresh.reason;
    if (!impl || !impl->prepareStatements(freshWhy)) {
      log.warn("store: {} is damaged ({}); kept aside as {}; a new file cannot be made ({}), so this "
               "run keeps its values in memory and saves nothing",
               path.string(), why, aside.string(), freshWhy);
      return inMemory(log);
    }
    log.warn("store: {} is damaged ({}); kept aside as {}; starting with defaults", path.string(), why,
             aside.string());
  }
  impl->startCheckpointer();
  return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

bool PrefsStore::hasKey(std::string_view key) const {
  return m_impl->pending.contains(key) || m_impl->readSaved(key).exists;
}

std::optional<int> PrefsStore::getInt(std::string_view key) const { return m_impl->get<int>(key); }

std::optional<float> PrefsStore::getFloat(std::string_view key) const {
  return m_impl->get<float>(key);
}

std::optional<std::string> PrefsStore::getText(std::string_view key) const {
  return m_impl->get<std::string>(key);
}

void PrefsStore::setInt(std::string_view key, int value) {
  m_impl->pending.insert_or_assign(std::string(key), value);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  m_impl->pending.insert_or_assign(std::string(key), value);
}

void PrefsStore::setText(std::string_view key, std::string_view value) {
  m_impl->pending.insert_or_assign(std::string(key), std::string(value));
}

bool PrefsStore::save() { return m_impl->save(); }

bool PrefsStore::hasUnsavedChanges() const { return !m_impl->pending.empty(); }

std::uint64_t PrefsStore::saveCount() const { return m_impl->saves; }

bool PrefsStore::isInMemory() const { return m_impl->path.empty(); }

const std::filesystem::path& PrefsStore::path() const { return m_impl->path; }

std::string PrefsStore::integrityCheck() const {
  std::string result;
  const int rc = queryText(m_impl->db.get(), "PRAGMA integrity_check", result);
  return rc == SQLITE_OK ? result : errorText(m_impl->db.get(), rc);
}

}  // namespace engine
