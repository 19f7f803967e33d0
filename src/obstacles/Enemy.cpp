// The obstacle figure: ring creation, colours and walls, shadow copy, bump and smash.
#include "obstacles/Enemy.h"

#include "effects/AudioController.h"
#include "effects/EFFScale.h"
#include "effects/ParticleController.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameController.h"
#include "obstacles/EnemyCollision.h"

#include <cassert>

namespace {

bool sameInputs(const std::vector<engine::MeshInstance>& a, const std::vector<engine::MeshInstance>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].mesh != b[i].mesh || a[i].transform != b[i].transform) {
      return false;
    }
  }
  return true;
}

}  // namespace

Enemy::Enemy() : m_shadowMemo(std::make_shared<ShadowMemo>()) {}

Enemy::Enemy(const Enemy& other)
    : ComponentOf(other),
      m_numParts(other.m_numParts),
      m_c1(other.m_c1),
      m_c2(other.m_c2),
      ShadownMat(other.ShadownMat),
      m_shadowPartMesh(other.m_shadowPartMesh),
      m_shadowMemo(other.m_shadowMemo) {}

void Enemy::BuildRing() {
  if (m_ringBuilt) {
    return;
  }
  m_ringBuilt = true;
  m_parts.clear();
  engine::SceneObject& self = object();
  assert(self.childCount() > 0 && "A figure template needs its first part as its first child");
  if (self.childCount() == 0) {
    return;
  }
  engine::SceneObject& first = *self.child(0);
  if (auto* part = first.getComponent<EnemyCollision>()) {
    m_parts.push_back(part);
  }
  const float step = 360.0f / static_cast<float>(m_numParts);
  for (int i = 1; i < m_numParts; ++i) {
    engine::SceneObject& copy = scene().instantiate(first, &self);
    // Turn about the figure's vertical axis through its origin: position and orientation alike.
    const engine::Quat turn = glm::angleAxis(step * static_cast<float>(i) * engine::kDegToRad, engine::Vec3{0, 1, 0});
    copy.setLocalPosition(turn * first.localPosition());
    copy.setLocalRotation(turn * first.localRotation());
    if (auto* part = copy.getComponent<EnemyCollision>()) {
      m_parts.push_back(part);
    }
  }
}

void Enemy::MergeMesh(engine::SceneObject* parentModuleComponent) {
  BuildRing();
  if (parentModuleComponent == nullptr) {
    return;
  }
  const engine::Mat4 toFigure = object().worldToLocal();
  std::vector<engine::MeshInstance> inputs;
  inputs.reserve(m_parts.size());
  for (EnemyCollision* part : m_parts) {
    const auto* renderer = part->getComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh) {
      continue;
    }
    // Each part's placement relative to the figure; for a direct child that is exactly its local
    // matrix, free of the rounding a trip through world space adds.
    const engine::SceneObject& o = part->object();
    inputs.push_back({renderer->mesh, o.parent() == &object() ? o.localMatrix() : toFigure * o.localToWorld()});
  }
  // The figure's own scale cancels out of the placements, so a whole column of one shape merges
  // the same inputs; merge once and share the result.
  if (!m_shadowMemo->mesh || !sameInputs(m_shadowMemo->inputs, inputs)) {
    m_shadowMemo->mesh = engine::combineMeshes(inputs, "new ModuleComponent");
    m_shadowMemo->rim = nullptr;
    if (m_shadowPartMesh) {
      std::vector<engine::MeshInstance> rims = inputs;
      for (engine::MeshInstance& r : rims) {
        r.mesh = m_shadowPartMesh;
      }
      m_shadowMemo->rim = engine::combineMeshes(rims, "new ModuleComponent (rim)");
    }
    m_shadowMemo->inputs = std::move(inputs);
  }

  engine::SceneObject& copy = scene().create("new ModuleComponent", parentModuleComponent);
  copy.setLocalPosition({0.0f, kShadowDrop, 0.0f});
  copy.setLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  copy.setLocalScale({1.0f, kShadowFlatten, 1.0f});
  auto& renderer = copy.addComponent<engine::MeshRenderer>(m_shadowMemo->mesh, ShadownMat);
  renderer.useLightProbes = false;
  renderer.useReflectionProbes = false;
  renderer.castShadows = false;
  renderer.receiveShadows = false;
  // Only its rim can show past its own figure, from any distance: it is drawn as that.
  if (m_shadowMemo->rim) {
    renderer.lods = {{0.0f, m_shadowMemo->rim}};
  }
  // It lies under its own figure and shows only at the edges, yet a software renderer tests
  // every pixel of it: the lowest quality leaves it out.
  renderer.isDetail = true;
  m_shadow = &copy;
}

void Enemy::SetWallColor(const engine::Color& c1, const engine::Color& c2) {
  BuildRing();
  m_c1 = c1;
  m_c2 = c2;
  for (EnemyCollision* part : m_parts) {
    part->SetColor(c1);
  }
}

void Enemy::SetWallLay(const std::vector<int>& mask) {
  BuildRing();
  for (std::size_t p = 0; p < mask.size() && p < m_parts.size(); ++p) {
    if (mask[p] == 1) {
      m_parts[p]->SetBossEnemy();
      m_parts[p]->SetColor(m_c2);
    } else {
      m_parts[p]->SetColor(m_c1);
    }
  }
}

void Enemy::SetWallLay(const std::vector<int>& mask, const engine::Color& c1, const engine::Color& c2) {
  m_c1 = c1;
  m_c2 = c2;
  SetWallLay(mask);
}

void Enemy::EnemyTriggerEnter(EnemyCollision* part, const engine::Vec3& point) {
  (void)part;
  (void)point;
  if (engine::SceneObject* s = m_shadow.get()) {
    scene().destroy(*s);
  }
  m_shadow.reset();
  _mDeath = true;

  engine::SceneObject& self = object();
  engine::Random& random = engine().random();
  std::vector<engine::SceneObject*> children;
  children.reserve(self.childCount());
  for (std::size_t i = 0; i < self.childCount(); ++i) {
    children.push_back(self.child(i));
  }
  for (engine::SceneObject* child : children) {
    const engine::Vec3 side{child->position().x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f};
    if (auto* body = child->getComponent<engine::Rigidbody>()) {
      body->setConstraints(engine::RigidbodyConstraints::None);
      body->setVelocity((engine::Vec3{0.0f, 1.0f, 0.0f} + side + engine::Vec3{0.0f, 0.0f, 1.0f}) * kFlySpeed);
      const auto spin = [&random] { return static_cast<float>(random.range(-600, 600)); };
      const float a = spin();
      const float b = spin();
      const float c = spin();
      body->setAngularVelocity({a, b, c});
    }
    if (auto* collider = child->getComponent<engine::Collider>()) {
      collider->setEnabled(false);
    }
    scene().destroy(*child, kPartLifetime);
  }
  // The flying parts leave the column for the object that holds its core.
  engine::SceneObject* core = self.parent();
  engine::SceneObject* holder = core != nullptr ? core->parent() : nullptr;
  for (engine::SceneObject* child : children) {
    child->setParent(holder, true);
  }
  scene().destroy(self, kFigureLifetime);
  if (GameController* game = GameController::Instance()) {
    game->onBrickCrash();
  }
}

void Enemy::SetParticaleScale() {
  auto* queue = getComponent<ParticleController>();
  if (queue == nullptr || queue->HasEffects()) {
    return;
  }
  const engine::Vec3 s = object().localScale();
  const engine::Vec3 wide{1.2f * s.x, s.y, 1.2f * s.z};
  queue->AddEffect(std::make_unique<EFFScale>(s, wide, 0.1f, false));
  queue->AddEffect(std::make_unique<EFFScale>(wide, s, 0.15f, false));
  AudioController::Play("ball_brick", 0.0f);
}
