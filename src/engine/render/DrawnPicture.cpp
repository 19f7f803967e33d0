// Pictures drawn at their shown size, kept per size and variant.
#include "engine/render/DrawnPicture.h"

#include <algorithm>

namespace engine {

const TexturePtr& DrawnPicture::at(int width, int height, int variant) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  for (const Entry& e : m_drawn) {
    if (e.width == width && e.height == height && e.variant == variant) {
      return e.texture;
    }
  }
  // Elements sharing a picture may differ by a pixel, so several sizes are kept at once; a window
  // resized through many sizes lets them all go now and then (a frame's quads keep their own).
  if (m_drawn.size() >= kKept) {
    m_drawn.clear();
  }
  m_drawn.push_back({width, height, variant, std::make_shared<const Texture>(m_draw(width, height, variant))});
  return m_drawn.back().texture;
}

}  // namespace engine
