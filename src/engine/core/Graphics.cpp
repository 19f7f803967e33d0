// The quality levels and screen/device settings.
#include "engine/core/Graphics.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace engine {

Graphics::Graphics()
    : m_levels{
          // Low: lighting per vertex, a third of the particles, no shadows of any kind, coarse
          // meshes early. What a software renderer manages at full frame rate. The scene stays
          // at full resolution: scaling a smaller picture up costs such a renderer about as much
          // as it saves, and blurs the picture.
          {"Low", 1, 1.0f, 0.35f, false, 2.0f, false, false},
          // Medium: lighting per pixel, most particles, real-time shadows.
          {"Medium", 1, 1.0f, 0.7f, true, 1.3f, true, true},
          // High: smoothed edges, every particle, shadows, the finest meshes. The edges are smoothed
          // by one pass over the scene rather than with four samples per pixel, which cost a
          // software renderer four times every layer of the scene for the same look.
          {"High", 1, 1.0f, 1.0f, true, 1.0f, true, true, true},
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

namespace engine {

namespace {
std::string firstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
    line.pop_back();
  }
  return line;
}
}  // namespace

void Graphics::detectDevice() {
  const std::string vendor = firstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = firstLine("/sys/devices/virtual/dmi/id/product_name");
  if (!product.empty()) {
    m_model = vendor.empty() ? product : vendor + " " + product;
  } else {
    m_model = "Linux desktop";
  }
  std::array<char, 256> host{};
  if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
    m_name = host.data();
  }
}

}  // namespace engine
