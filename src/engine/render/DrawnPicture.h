// A picture drawn by code at the size it is shown, so it is sharp at any window size: an interface
// image with one asks it for a texture of the element's pixel size. A picture may have variants
// (a control's idle, hovered, pressed, focused and disabled looks, a switch on and off), each drawn
// the first time it shows at a size and kept for later frames.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class DrawnPicture {
 public:
  /// Draws variant `variant` of the picture `width` x `height` pixels.
  using Draw = std::function<Texture(int width, int height, int variant)>;

  explicit DrawnPicture(Draw draw) : m_draw(std::move(draw)) {}

  /// The picture at `width` x `height` pixels (at least 1 x 1), drawn on first use. The returned
  /// reference lasts until the next call.
  const TexturePtr& at(int width, int height, int variant) const;
  /// Whether at() has the picture at that size and variant without drawing it.
  bool has(int width, int height, int variant) const;

  /// Sizes and variants kept at most; past it the one used longest ago goes. An element whose
  /// size is animated asks for a new size every frame, and each is a picture on the processor and
  /// another on the device: kept by the dozen, they were the largest share of the interface's
  /// memory. Elements on view at once use far fewer sizes and variants of one picture than this.
  static constexpr std::size_t kKept = 8;

 private:
  struct Entry {
    int width = 0;
    int height = 0;
    int variant = 0;
    TexturePtr texture;
    std::uint64_t lastUse = 0;  ///< The `m_uses` count at its last use.
  };
  Draw m_draw;
  // Drawn on first use while the frame is built; the interface is single-threaded.
  mutable std::vector<Entry> m_drawn;
  mutable std::uint64_t m_uses = 0;
};

using DrawnPicturePtr = std::shared_ptr<const DrawnPicture>;

}  // namespace engine
