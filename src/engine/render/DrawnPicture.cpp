// Pictures drawn at their shown size, kept per variant while the size holds.
#include "engine/render/DrawnPicture.h"

#include <algorithm>

namespace engine {

const TexturePtr& DrawnPicture::at(int width, int height, int variant) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != m_width || height != m_height) {
    m_drawn.clear();
    m_width = width;
    m_height = height;
  }
  for (const Entry& e : m_drawn) {
    if (e.variant == variant) {
      return e.texture;
    }
  }
  m_drawn.push_back({variant, std::make_shared<const Texture>(m_draw(width, height, variant))});
  return m_drawn.back().texture;
}

}  // namespace engine
