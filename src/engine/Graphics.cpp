// The quality levels and screen/device settings.
#include "engine/Graphics.h"

#include <algorithm>

namespace engine {

Graphics::Graphics()
    : m_levels{
          // Low: no smoothing, a third of the particles, no shadows, coarse meshes early.
          {"Low", 1, 0.35f, false, 2.0f},
          // Medium: 2x smoothing, most particles, no shadows.
          {"Medium", 2, 0.7f, false, 1.3f},
          // High: 4x smoothing, every particle, shadows.
          {"High", 4, 1.0f, true, 1.0f},
      },
      m_level(static_cast<int>(m_levels.size()) - 1) {}

void Graphics::setScreenSize(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
}

void Graphics::setQualityLevel(int level) { m_level = std::clamp(level, 0, qualityLevelCount() - 1); }

void Graphics::setDevice(std::string model, std::string name) {
  m_model = std::move(model);
  m_name = std::move(name);
}

}  // namespace engine
