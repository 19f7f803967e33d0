// The touch-down ray and the placing of a mark.
#include "ball/BasicBulletHoles.h"

#include "engine/render/DecalProjector.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"

void BasicBulletHoles::start() {
  if (DecalPrefab == nullptr) {
    engine().log().error("BasicBulletHoles on '{}': no decal template attached; no marks will be left",
                         object().name());
  }
}

void BasicBulletHoles::ShootRayDecal() {
  const engine::Vec3 down = object().transformDirection(engine::Vec3{0.0f, -1.0f, 0.0f});
  ++number;
  const engine::PhysicsWorld* world = engine().system<engine::PhysicsWorld>();
  if (world == nullptr || DecalPrefab == nullptr) {
    return;
  }
  const std::uint32_t mask =
      engine::PhysicsWorld::layerBit(kFinishLayer) | engine::PhysicsWorld::layerBit(kPartLayer);
  const auto hit = world->raycast(object().position(), down, kRayLength, mask);
  if (!hit || hit->object == nullptr) {
    return;
  }
  engine::SceneObject& target = *hit->object;
  if (&target == object().parent()) {
    engine().log().debug("BasicBulletHoles: the ray met the ball itself, shot {}", number);
    return;
  }
  // The figure that takes the mark: a part's parent. The parts turn with the column, so their own
  // positions never repeat; the figure is the same object from one touch-down to the next.
  engine::SceneObject* receiver = target.layer() == kPartLayer && target.parent() != nullptr ? target.parent() : &target;
  if (receiver == m_lastReceiver.get() && target.layer() != kFinishLayer) {
    return;  // a figure takes no second mark in a row
  }
  m_lastReceiver = receiver;
  engine::SceneObject& mark = engine::DecalProjector::project(scene(), *DecalPrefab, target, hit->point, hit->normal);
  if (target.tag() != "Finish") {
    const float r = engine().random().range(kScaleMin, kScaleMax);
    mark.setLocalScale(engine::Vec3{r});
  }
}

void BasicBulletHoles::SetColor(const engine::Color& color) {
  if (DecalPrefab == nullptr) {
    return;
  }
  engine::SceneObject* plane = DecalPrefab->find("PROC_PLANE");
  auto* renderer = plane != nullptr ? plane->getComponent<engine::MeshRenderer>() : nullptr;
  if (renderer == nullptr || !renderer->sharedMaterial()) {
    return;
  }
  _material = renderer->sharedMaterial().get();
  _material->setColor(color);
}
