// A light in the scene: a directional light shining along the object's local -z axis, or the
// ambient light that fills the shadowed sides (sky colour from above, ground colour from below).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public ComponentOf<Light> {
 public:
  enum class Type { Directional, Ambient };

  Light() = default;
  explicit Light(Type t) : type(t) {}

  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  /// Ambient only: the light from below.
  Color groundColor{0.3f, 0.3f, 0.35f, 1.0f};
  /// Directional only: whether it casts the shadow map (the first such light does).
  bool castsShadows = false;
  /// The shadow map covers a square of twice this size (world units) across the light's view,
  /// centred `shadowCentreDistance` in front of the camera: small squares give sharp shadows.
  float shadowHalfExtent = 3.0f;
  float shadowCentreDistance = 4.0f;

  /// The direction the light travels, world space (directional lights).
  Vec3 direction() const;
};

}  // namespace engine
