// The component base: enable flag, owner access, and the scheduling helpers.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// Connects a component to its scene and engine through its owning object, and hands enable changes
// to the Scene and delayed calls and routines to the engine's Scheduler. Only setEnabled() and
// isActiveAndEnabled() allow for a missing owner; the other methods need the component to be
// attached first.
Scene& Component::scene() const { return m_object->scene(); }
Engine& Component::engine() const { return m_object->scene().engine(); }

void Component::setEnabled(bool enabled) {
  if (m_enabled == enabled) {
    return;
  }
  // Stored before the activity check, so a change made on an inactive object is remembered though
  // the scene is not told now.
  m_enabled = enabled;
  if (m_destroyed || m_object == nullptr || !m_object->activeInHierarchy()) {
    return;
  }
  if (enabled) {
    scene().enableComponent(*this);
  } else {
    scene().disableComponent(*this);
  }
}

bool Component::isActiveAndEnabled() const {
  return m_enabled && !m_destroyed && m_object != nullptr && m_object->activeInHierarchy();
}

void Component::scheduleInvoke(std::string name, float delay, float repeat,
                               std::function<void(Component&)> fn) {
  Engine& e = engine();
  // A negative delay counts as 0: at time 12.0, a delay of 1.5 is due at 13.5 and one of -1 at
  // 12.0.
  const double due = e.time().timeAsDouble() + static_cast<double>(delay < 0.0f ? 0.0f : delay);
  e.scheduler().invoke(*this, std::move(name), due, static_cast<double>(repeat), std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { engine().scheduler().cancel(*this, name); }

bool Component::isInvoking(std::string_view name) const {
  return engine().scheduler().isInvoking(*this, name);
}

RoutineId Component::startRoutine(Routine routine) {
  // The enabled flag is not asked: a disabled component on an active object can still start
  // routines.
  if (!m_object->activeInHierarchy() || m_destroyed) {
    engine().log().warn("routine not started: object '{}' is inactive", m_object->name());
    return 0;
  }
  return engine().scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().scheduler().stop(id); }
void Component::stopAllRoutines() { engine().scheduler().stopAll(*this); }

}  // namespace engine
