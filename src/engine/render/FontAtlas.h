// Text as textured quads: one TrueType font, its characters rasterised at the exact pixel size
// they are drawn at (so a label is as sharp in a large window as in a small one), each size and
// outline width in an atlas of its own that grows as new characters are first drawn.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class FontAtlas {
 public:
  /// One character's quad, pixels relative to the pen at the baseline, its atlas and its texture
  /// corners in it (v = 0 at the top of the atlas).
  struct Glyph {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    TexturePtr texture;
  };

  ~FontAtlas();

  /// Reads `fontFile`; nullptr with `error` when it cannot be read or parsed.
  static std::unique_ptr<FontAtlas> load(const std::string& fontFile, std::string& error);
  /// The engine's interface font (DejaVu Sans Bold).
  static std::string defaultFontFile();

  /// Quads for `text` at `size` pixels (the distance from the top of capitals to the lowest
  /// descender), the pen starting at (0, 0) on the baseline; `width` gets the advance. With an
  /// `outline` (pixels), each quad shows the character grown by that much on every side, for
  /// drawing a border under the character itself. Glyphs sit on whole pixels.
  std::vector<Glyph> layout(std::string_view text, float size, float& width, float outline = 0.0f) const;
  /// Bakes the first character of `text` at `size` with `outline` that is not baked yet, as
  /// layout() would, so that a later layout() of it only places quads: one character a call, as
  /// a large one with a border takes milliseconds. A size not drawn before gets its atlas only
  /// while few exist (making one is never what drops the others). Answers whether it baked one.
  bool prepare(std::string_view text, float size, float outline = 0.0f) const;
  /// Height of capitals above the baseline at `size`, pixels.
  float capHeight(float size) const;
  /// Atlases made so far (one per pixel size and outline width drawn), for tests and figures.
  std::size_t faceCount() const { return m_faces.size(); }

 private:
  struct Face;
  struct Font;
  FontAtlas();
  Face& face(int pixels, int outline) const;
  /// Atlases kept at most; past that they all go, and the sizes in use are baked again.
  static constexpr std::size_t kMaxFaces = 48;

  std::unique_ptr<Font> m_font;
  // Filled on first use while frames are built; the interface is drawn from one thread.
  mutable std::map<std::pair<int, int>, std::unique_ptr<Face>> m_faces;
};

}  // namespace engine
