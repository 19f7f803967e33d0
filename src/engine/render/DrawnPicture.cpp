// Pictures drawn at their shown size, kept per size and variant.
#include "engine/render/DrawnPicture.h"

#include <algorithm>

namespace engine {

bool DrawnPicture::has(int width, int height, int variant) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  return std::any_of(m_drawn.begin(), m_drawn.end(), [&](const Entry& e) {
    return e.width == width && e.height == height && e.variant == variant;
  });
}

const TexturePtr& DrawnPicture::at(int width, int height, int variant) const {
  width = std::max(width, 1);
  height = std::max(height, 1);
  ++m_uses;
  for (Entry& e : m_drawn) {
    if (e.width == width && e.height == height && e.variant == variant) {
      e.lastUse = m_uses;
      return e.texture;
    }
  }
  // Elements sharing a picture may differ by a pixel, so several sizes are kept at once; the one
  // used longest ago makes room (a frame's quads keep their own).
  Texture picture = m_draw(width, height, variant);
  picture.releaseOnUpload = true;  // shown at this one size; the device copy is all it needs
  Entry drawn{width, height, variant, std::make_shared<const Texture>(std::move(picture)), m_uses};
  if (m_drawn.size() < kKept) {
    m_drawn.push_back(std::move(drawn));
    return m_drawn.back().texture;
  }
  Entry& oldest = *std::min_element(m_drawn.begin(), m_drawn.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
  oldest = std::move(drawn);
  return oldest.texture;
}

}  // namespace engine
