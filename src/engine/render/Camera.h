// The camera the scene is drawn from: a perspective view along the object's local -z axis, with its
// local +y up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public ComponentOf<Camera> {
 public:
  Camera() = default;

  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;
  /// Near and far clipping distances, world units.
  float nearClip = 0.3f;
  float farClip = 60.0f;
  /// What shows where nothing is drawn.
  Color backgroundColor = Color::black();
  /// When several cameras are active, the highest draws.
  int depth = 0;
  /// Distances (world units) over which solid surfaces fade into the backdrop's lower colour
  /// (or the background colour without a backdrop), so the far end of the view dissolves instead
  /// of being cut at the far plane; fogEnd <= fogStart turns the fade off.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;

  /// World to camera space.
  Mat4 viewMatrix() const;
  /// Camera to clip space for a view of `aspect` = width / height.
  Mat4 projectionMatrix(float aspect) const;
  /// A world point in normalised view coordinates: x, y from (0, 0) top left to (1, 1) bottom
  /// right, z the distance in front of the camera (negative behind it).
  Vec3 worldToViewportPoint(const Vec3& world, float aspect) const;
};

}  // namespace engine
