// The finish platform: landing, burst, wobble and the fire-mode hand-over.
#include "obstacles/FinishPark.h"

#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "effects/AudioController.h"
#include "effects/EFFScale.h"
#include "effects/ParticleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"
#include "flow/GameController.h"

#include <array>

namespace {

/// The wobble: x and z scale factors of the body, and the seconds each takes to reach the next.
struct WobbleStep {
  // Factors of the body's resting x and z; each step starts where the previous one ended, so the
  // scale doesn't jump.
  float from;
  float to;
  float seconds;
};
// The last factor must stay 1.0, or the body would not return to its starting scale.
constexpr std::array<WobbleStep, 4> kWobble{{{1.0f, 1.2f, 0.2f}, {1.2f, 0.92f, 0.15f}, {0.92f, 1.05f, 0.1f}, {1.05f, 1.0f, 0.06f}}};

}  // namespace

// Passes the raw pointers through the clone map, so a copied platform wobbles and tints its own
// objects.
void FinishPark::remapReferences(const engine::CloneMap& map) {
  m_prefParts = map.map(m_prefParts);
  m_coreObj = map.map(m_coreObj);
  m_topObj = map.map(m_topObj);
}

void FinishPark::SetColor(const engine::Color& col) {
  if (m_topObj != nullptr) {
    m_topObj->material().setColor(col);
  }
}

void FinishPark::onCollisionEnter(const engine::Collision& collision) {
  if (collision.other == nullptr || collision.other->getComponent<PlayerMover>() == nullptr) {
    return;
  }
  if (m_prefParts == nullptr) {
    return;  // a later bounce on the platform
  }
  // m_prefParts is still set here, so Finished() answers false during this call.
  if (GameController* game = GameController::Instance()) {
    game->onFinish();
  }
  engine::SceneObject& burst = scene().instantiate(*m_prefParts, &object());
  burst.setActive(true);
  burst.setLocalPosition(engine::Vec3{0.0f});
  // Cleared only after the copy is made; the guard above then turns later landings away.
  m_prefParts = nullptr;
  ScaleEffect();
}

void FinishPark::ScaleEffect() {
  if (m_coreObj == nullptr) {
    return;
  }
  auto* queue = m_coreObj->getComponent<ParticleController>();
  // Mid-wobble the current scale is not the resting one; taking it as the base below would leave
  // the body misshapen.
  if (queue == nullptr || queue->HasEffects()) {
    return;
  }
  const engine::Vec3 s = m_coreObj->localScale();
  // Height is kept: for s = (2, 1, 2), a factor of 1.2 gives (2.4, 1, 2.4).
  const auto at = [&s](float f) { return engine::Vec3{f * s.x, s.y, f * s.z}; };
  for (const WobbleStep& step : kWobble) {
    queue->AddEffect(std::make_unique<EFFScale>(at(step.from), at(step.to), step.seconds, false));
  }
  AudioController::Play("ball_brick", 0.0f);
}

void FinishPark::onTriggerEnter(engine::Collider& other) {
  auto* body = other.object().getComponent<PlayerController>();
  if (body != nullptr && body->IsSuperTime()) {
    body->SetSuperStatus(false);
  }
}
