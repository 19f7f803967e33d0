// A ribbon left behind a moving object: the points it passed through in the last `time` seconds,
// drawn as a camera-facing strip that narrows and fades from the object back to the oldest point.
#pragma once

#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public ComponentOf<TrailRenderer, Renderer> {
 public:
  struct Point {
    Vec3 position{0.0f};  ///< World position.
    double time = 0.0;    ///< Game seconds when it was passed.
  };

  TrailRenderer() = default;

  /// Seconds a point stays in the trail.
  float time = 0.4f;
  /// Width in world units at the object and at the oldest point.
  float startWidth = 0.3f;
  float endWidth = 0.0f;
  /// Colour at the object and at the oldest point (both multiply the material's colour).
  Color startColor = Color::white();
  Color endColor = Color::clear();
  /// A new point is added once the object has moved this far (world units) from the last one.
  float minVertexDistance = 0.03f;
  /// While false no new points are added; old ones still age out.
  bool emitting = true;

  /// Forgets every point; the trail starts again from where the object is.
  void clear() { m_points.clear(); }
  const std::deque<Point>& points() const { return m_points; }
  std::size_t positionCount() const { return m_points.size(); }

  /// Records the object's position at `now` and drops points older than `time`. Called every
  /// frame by the component's update; public so the renderer can take the latest position.
  void sample(const Vec3& position, double now);

 protected:
  void onEnable() override { clear(); }
  void update() override;

 private:
  std::deque<Point> m_points;
};

}  // namespace engine
