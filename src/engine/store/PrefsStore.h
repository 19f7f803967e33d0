// The persistent key-value store: integer, float and text values under text keys, with an
// explicit save. Kept in `prefs.sqlite3` in the data dir, or in memory.
//
// The file holds one table,
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN ('int','float','text')), value NOT NULL)
// which players and support tools may read or edit with `sqlite3` while the game is closed.
//
// Writes stay in memory until save(), which writes all of them in one committed transaction.
// Reads see unsaved writes first, then the file, so a row edited by another program is picked up
// on the next read. The journal is a write-ahead log with synchronous=NORMAL: a save that returned
// survives the process being killed at any moment, and the file is never left damaged; a power cut
// may roll back the saves made since the last checkpoint, never more. Checkpoints (the only disk
// syncs) run on a thread and connection of their own, about a second after a save, so a save
// never waits for the disk and a power cut costs about the last second of saves.
//
// Opening never fails. A file that is not a database, or is damaged, is kept aside as
// `prefs.sqlite3.corrupt-<timestamp>` and replaced by an empty store; a place that cannot be
// written gives an in-memory store (seeded with what the file holds when it can still be read).
// Each of those logs one line; opening waits a few seconds for another instance that holds the
// file. Later read failures read as absent; save failures keep the writes for the next save and
// warn once a run. At exit unsaved values are tried again for about a second, and what still
// cannot be saved is named in one error line.
#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore {
 public:
  static constexpr std::string_view kFileName = "prefs.sqlite3";

  /// An empty store that lives in memory only (tests, and runs without a data dir).
  static std::unique_ptr<PrefsStore> inMemory(Log& log);
  /// The store in `dataDir`/prefs.sqlite3, creating the folder and the file as needed.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dataDir, Log& log);

  /// Saves what is still unsaved (retrying for a moment, then logging what is lost), then closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// Whether the key holds a value of any kind, saved or not.
  bool hasKey(std::string_view key) const;
  /// The value under `key`, or nothing when the key is absent or holds another kind of value.
  /// (A 'float' row whose value was typed into `sqlite3` without decimals still reads as float.)
  std::optional<int> getInt(std::string_view key) const;
  std::optional<float> getFloat(std::string_view key) const;
  std::optional<std::string> getText(std::string_view key) const;

  /// Sets the value under `key` (replacing one of any kind); kept in memory until save().
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);
  void setText(std::string_view key, std::string_view value);

  /// Writes every unsaved value in one transaction. True once they are committed (also when
  /// there was nothing to write); false when the write failed, and the values stay unsaved.
  bool save();

  /// Whether values set since the last successful save are waiting to be written.
  bool hasUnsavedChanges() const;
  /// Number of save() calls so far, successful or not (diagnostics and tests).
  std::uint64_t saveCount() const;
  /// True when nothing reaches a file: no data dir, or the data dir could not be written.
  bool isInMemory() const;
  /// The file, or empty when in memory.
  const std::filesystem::path& path() const;
  /// "ok", or the first problem `PRAGMA integrity_check` reports.
  std::string integrityCheck() const;

 private:
  struct Impl;
  explicit PrefsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
