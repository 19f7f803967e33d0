// Text as textured quads: one TrueType font baked once into a texture of its printable Latin
// characters, and laid out on a line at any pixel size.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas {
 public:
  /// One character's quad, pixels relative to the pen at the baseline, and its texture corners
  /// (v = 0 at the top of the atlas).
  struct Glyph {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
  };

  /// Bakes `fontFile`; nullptr with `error` when it cannot be read or parsed.
  static std::unique_ptr<FontAtlas> load(const std::string& fontFile, std::string& error);
  /// The engine's interface font (DejaVu Sans Bold).
  static std::string defaultFontFile();

  const TexturePtr& texture() const { return m_texture; }
  /// Quads for `text` at `size` pixels (the distance from the top of capitals to the lowest
  /// descender), the pen starting at (0, 0) on the baseline; `width` gets the advance.
  std::vector<Glyph> layout(std::string_view text, float size, float& width) const;
  /// Height of capitals above the baseline at `size`, pixels.
  float capHeight(float size) const { return m_capHeight * size / kBakeSize; }

 private:
  static constexpr float kBakeSize = 48.0f;
  static constexpr int kFirst = 32;
  static constexpr int kCount = 224;  // ' ' .. U+00FF
  struct Baked {
    float x0, y0, x1, y1;   // texels in the atlas
    float xoff, yoff, advance;
  };
  TexturePtr m_texture;
  std::array<Baked, kCount> m_chars{};
  float m_capHeight = 0.0f;
};

}  // namespace engine
