// The effect base: timing, eased progress and the target lookup.
#include "effects/Effect.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

Effect::Effect(float fxTime) : Effect(fxTime, false) {}

Effect::Effect(float fxTime, bool _next) : next(_next), effectTime(fxTime) {}

float Effect::now() const { return m_clock != nullptr ? m_clock->time() : 0.0f; }

float Effect::frameDeltaTime() const { return m_clock != nullptr ? m_clock->deltaTime() : 0.0f; }

void Effect::Start() {
  start = true;
  timeStart = now();
  onStart();
}

float Effect::GetLifeTime() const { return start ? now() - timeStart : 0.0f; }

bool Effect::IsEnd() const { return GetLifeTime() >= effectTime; }

float Effect::GetCoeff() const {
  if (effectTime == -1.0f) {
    return 0.0f;
  }
  // A zero length has no progress to speak of; it counts as finished, like any ended effect.
  const float p = effectTime > 0.0f ? std::clamp(GetLifeTime() / effectTime, 0.0f, 1.0f) : 1.0f;
  if (p >= 1.0f) {
    return 1.0f;  // exactly 1 from the end on, whatever sin() rounds to
  }
  return std::sin(p * 0.5f * 3.1415927f);
}

void Effect::SetTargetObj(engine::SceneObject* go) {
  target = go;
  subTarget.reset();
  if (go != nullptr) {
    m_clock = &go->engine().time();
  }
}

void Effect::SetTargetObjName(std::string name) {
  targetObjName = std::move(name);
  subTarget.reset();
}

engine::SceneObject* Effect::GetTargetObj() {
  engine::SceneObject* owner = target.get();
  if (GetTargetObjName().empty() || owner == nullptr) {
    return owner;
  }
  if (engine::SceneObject* cached = subTarget.get()) {
    return cached;
  }
  // Direct children only, in their order; grandchildren are never searched.
  for (std::size_t i = 0; i < owner->childCount(); ++i) {
    engine::SceneObject* c = owner->child(i);
    if (c->name() == GetTargetObjName()) {
      subTarget = c;
      return c;
    }
  }
  return nullptr;
}
