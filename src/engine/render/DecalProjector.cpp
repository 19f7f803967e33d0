// Decal placement on a receiver.
#include "engine/render/DecalProjector.h"

#include "engine/core/Scene.h"

namespace engine {

SceneObject& DecalProjector::project(Scene& scene, const SceneObject& decalTemplate, SceneObject& receiver,
                                     const Vec3& point, const Vec3& normal) {
  const float len = glm::length(normal);
  // A zero normal falls back to world up, since dividing by its length would give NaNs.
  const Vec3 n = len > 0.0f ? normal / len : Vec3{0.0f, 1.0f, 0.0f};
  SceneObject& decal = scene.instantiate(decalTemplate, nullptr);
  decal.setPosition(point + n * kLift);
  // The template's own rotation applies first, so its spin about +y becomes a spin about `n`.
  decal.setRotation(glm::rotation(Vec3{0.0f, 1.0f, 0.0f}, n) * decalTemplate.localRotation());
  decal.setParent(&receiver, true);
  return decal;
}

}  // namespace engine
