// The background gradient's two colours: set at once or faded over time, and colours from hex text.
// (The fade on the backdrop's material is being built; the game flow calls SetColor.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <string_view>

class BGColorController : public engine::ComponentOf<BGColorController> {
 public:
  virtual void SetColor(const engine::Color& c1, const engine::Color& c2) {
    (void)c1;
    (void)c2;
  }

  /// A colour written as hex text: "#FF8000", "0xFF8000", "FF8000" (opaque) or with a fourth byte
  /// of alpha ("00FF0080"); blanks around each two-digit byte are allowed. Text shorter than six
  /// characters or with a byte that is not hex yields opaque white.
  static engine::Color HexToColor(std::string_view hex);
  /// As HexToColor, answering nothing for text it cannot read.
  static std::optional<engine::Color> TryHexToColor(std::string_view hex);
};
