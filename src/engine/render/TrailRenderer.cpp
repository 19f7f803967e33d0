// Trail point history.
#include "engine/render/TrailRenderer.h"

#include "engine/core/Engine.h"

namespace engine {

void TrailRenderer::sample(const Vec3& position, double now) {
  // Points are stored oldest first, so the loop can stop at the first one young enough. It runs
  // before the emitting test so a stopped trail still shrinks.
  while (!m_points.empty() && now - m_points.front().time > static_cast<double>(time)) {
    m_points.pop_front();
  }
  if (!emitting) {
    return;
  }
  // Distance is taken from the last kept point, so slow movement adds up across calls.
  if (m_points.empty() || glm::length(position - m_points.back().position) >= minVertexDistance) {
    m_points.push_back({position, now});
  }
}

void TrailRenderer::update() { sample(object().position(), engine().time().timeAsDouble()); }

}  // namespace engine
