// What an engine keeps about the player's device and account: the persistent store, the local
// clock, the culture for date and time texts, and the remote settings. One per engine, added on
// first use.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/store/Culture.h"
#include "engine/store/LocalClock.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/RemoteSettings.h"

#include <memory>

namespace engine {

class Engine;

class StoreServices : public EngineSystem {
 public:
  /// The engine's services, added on first use.
  static StoreServices& of(Engine& engine);

  explicit StoreServices(Engine& engine);

  /// The persistent store, opened from the engine's data dir on first use (in memory when the
  /// data dir is empty), so that what it logs on opening reaches the sinks the program attached.
  PrefsStore& prefs();
  /// The local date and time; the system's unless a test or replay sets another.
  LocalClock& clock() { return *m_clock; }
  void setClock(std::unique_ptr<LocalClock> clock);
  /// The user's culture for date and time texts.
  const Culture& culture() const { return m_culture; }
  void setCulture(Culture culture) { m_culture = std::move(culture); }
  /// The remote-settings service; without a server, every key holds an empty value.
  RemoteSettings& remoteSettings() { return *m_remoteSettings; }

 private:
  Engine& m_engine;
  std::unique_ptr<LocalClock> m_clock;
  Culture m_culture;
  std::unique_ptr<RemoteSettings> m_remoteSettings;
  std::unique_ptr<PrefsStore> m_prefs;
};

}  // namespace engine
