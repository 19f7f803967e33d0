// The constant spin.
#include "effects/RotateComponent.h"

#include "engine/core/Engine.h"

#include <cmath>

void RotateComponent::update() {
  // In double: after hours of play the angle stays exact to well below a degree.
  const double angle = std::fmod(engine().time().timeAsDouble() * static_cast<double>(m_speed), 2.0 * 3.14159265358979323846);
  object().setRotation(glm::angleAxis(static_cast<float>(angle), engine::Vec3{0.0f, 1.0f, 0.0f}));
}
