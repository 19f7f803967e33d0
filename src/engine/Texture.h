// A picture in memory: RGBA pixels, row by row from the top, that sprites and images show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  std::string name;
  int width = 0;   ///< Pixels.
  int height = 0;  ///< Pixels.
  /// width * height * 4 bytes (red, green, blue, alpha); may be empty for a texture that only
  /// names a resource the renderer loads itself.
  std::vector<std::uint8_t> rgba;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace engine
