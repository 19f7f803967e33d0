// The only way to the persistent store: the game's level, scores, switches and counters under
// fixed keys, the keys other subsystems keep, countdown timers, the first-start day, temporary values and
// the remote settings.
#pragma once

#include "engine/store/LocalClock.h"

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class StoreServices;
}

/// Properties read the running engine's store on every access (nothing is cached) and save it
/// after every write, apart from the two conditional writes (bestScores, IsSubmitComment).
/// Absent keys, and keys holding another kind of value, read as their defaults.
///
/// One instance per process. It belongs to the running engine (engine::Engine::current()):
/// when a new engine runs (a test's fresh Engine), the instance rebinds to that engine's store,
/// its temporary values start empty again and the first-start day is loaded anew.
class GlobalDataCenter {
 public:
  /// The single instance, made on first request; needs a running engine.
  static GlobalDataCenter& Instance();

  GlobalDataCenter(const GlobalDataCenter&) = delete;
  GlobalDataCenter& operator=(const GlobalDataCenter&) = delete;

  // -- Properties (key, default): see the table in GlobalDataCenter.cpp.
  /// 0 until the game has been started once.
  int FirstGame() const;
  void setFirstGame(int v);
  /// Coin balance.
  int coins() const;
  void setCoins(int v);
  /// Current level number, from 1.
  int level() const;
  /// The level after the stored one; a stored level at the largest integer stays there rather
  /// than overflow.
  int nextLevel() const;
  void setLevel(int v);
  /// Score of the running attempt.
  int scores() const;
  void setScores(int v);
  /// Last level at which the rating request was offered.
  int IsShowComment() const;
  void setIsShowComment(int v);
  /// True once the player went to rate the game. Only true can be written: false does nothing.
  bool IsSubmitComment() const;
  void setIsSubmitComment(bool v);
  int bestScores() const;
  /// Stores `v` only when it is larger than the best score so far; otherwise nothing is saved.
  void setBestScores(int v);
  int adCounter() const;
  void setAdCounter(int v);
  /// Sound effects switched off.
  bool muteSFX() const;
  void setMuteSFX(bool v);
  /// Vibration switched off.
  bool muteVibro() const;
  void setMuteVibro(bool v);
  int RewardedCount() const;
  void setRewardedCount(int v);

  /// True once the remote-settings service reported new values (a temporary value).
  bool IsRemoteSettingsUpdated() const;

  /// Takes `need` coins when the balance has that many; false (and nothing changed) otherwise.
  bool SpendCoins(int need);

  // -- Countdown timers, stored as the moment they run out under "timer_" + name.
  /// True while the timer runs: it was set and has whole seconds left.
  bool HasTimer(std::string_view name) const;
  /// Starts (or restarts) the timer to run out `seconds` from now, and saves.
  void SetTimer(std::string_view name, int seconds);
  /// Whole seconds still to run (fraction dropped): positive while it runs, 0 or negative once
  /// it has run out, 0 for a timer never set.
  int GetTimer(std::string_view name) const;

  /// Reads the first-start day, writing today's the very first time. The constructor calls it.
  void Load();
  /// Whole days since the first start: 0 on that day, 1 from the next midnight, and so on.
  int DaysFromStart() const;

  // -- Temporary values: in memory only, never stored.
  void SetTempVar(std::string_view name, std::any v);
  bool HasTempVar(std::string_view name) const;
  /// The value, or an empty std::any ("nothing") when the name is absent.
  std::any GetTempVar(std::string_view name) const;
  /// The int value, or `default_int` when there is none. The value must be an int.
  int GetTempVarInt(std::string_view name, int default_int) const;
  /// The float value, or `default_float` when there is none. The value must be a float.
  float GetTempVarFloat(std::string_view name, float default_float) const;

  // -- Any key, for the keys other subsystems keep. Every write saves at once.
  /// Adds `addValue` to the int under `name` (absent: 0), stores and saves, returns the sum.
  int ParamIncInt(std::string_view name, int addValue);
  bool HasParam(std::string_view name) const;
  void SetParam(std::string_view name, int value);
  void SetParam(std::string_view name, std::string_view value);
  void SetParam(std::string_view name, float value);
  int GetParamInt(std::string_view name, int defValue) const;
  float GetParamFloat(std::string_view name, float defValue) const;
  std::string GetParamStr(std::string_view name, std::string_view defValue) const;

  // -- Remote settings, as the engine's remote-settings service answers them.
  int GetRemoteInt(std::string_view name, int defaultValue) const;
  float GetRemoteFloat(std::string_view name, float defaultValue) const;
  bool GetRemoteBool(std::string_view name, bool defaultValue) const;
  std::string GetRemoteStr(std::string_view name, std::string_view defaultValue) const;
  /// Handler of the service's update notification.
  void RemoteSettingsUpdated();
  /// Handler of the service's completion notification; a 200 response marks the settings updated.
  void RemoteSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

 private:
  GlobalDataCenter() = default;
  /// Starts the per-run state on `engine`: empty temporary values, the first-start day loaded.
  void bind(engine::Engine& engine);
  engine::Engine& engine() const;
  /// The engine's store, clock, culture and remote settings.
  engine::StoreServices& services() const;
  void setBool(std::string_view key, bool v);
  bool getBool(std::string_view key) const;
  /// A diagnostic line: the engine log and a "debug" line of the trace, as the interface writes its own.
  void debugOut(const std::string& line) const;

  std::map<std::string, std::any, std::less<>> _tempVars;
  /// Midnight starting the first-start day.
  engine::LocalTime _firstStart{};
  engine::Engine* m_engine = nullptr;
  std::uint64_t m_engineId = 0;  ///< engine::Engine::id() of the run this state belongs to.
  static inline std::unique_ptr<GlobalDataCenter> _instance;
};
