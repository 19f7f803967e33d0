// The store's services on an engine.
#include "engine/store/StoreServices.h"

#include "engine/core/Engine.h"
#include "engine/store/LocalRemoteSettings.h"
#include "engine/store/SystemLocalClock.h"

#include <cassert>

namespace engine {

// Looks up an engine's services and adds them when they are not there yet. Construction fills in
// everything but the persistent store, which stays null until it is first asked for.
StoreServices& StoreServices::of(Engine& engine) {
  if (StoreServices* existing = engine.system<StoreServices>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<StoreServices>(engine));
}

StoreServices::StoreServices(Engine& engine)
    : m_engine(engine),
      m_clock(std::make_unique<SystemLocalClock>()),
      m_culture(Culture::user()),
      m_remoteSettings(std::make_unique<LocalRemoteSettings>()) {}

PrefsStore& StoreServices::prefs() {
  // Opened once and then reused, so the data dir is read only on the first call.
  if (!m_prefs) {
    m_prefs = PrefsStore::open(m_engine.config().dataDir, m_engine.log());
  }
  return *m_prefs;
}

void StoreServices::setClock(std::unique_ptr<LocalClock> clock) {
  assert(clock && "StoreServices::setClock() needs a clock");
  // Destroys the previous clock, so a reference from an earlier clock() call must not be used
  // afterwards.
  m_clock = std::move(clock);
}

}  // namespace engine
