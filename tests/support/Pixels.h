// A frame read back from a window, as tests that render look at it: RGBA rows from the top.
#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width x height pixels, four bytes each, the top row first.

  /// The colour at (x, y) from the top left, opaque; a place off the frame reads its nearest edge.
  engine::Color at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f};
  }
};

}  // namespace testing_support
