// Turns the interface into overlay quads: every active interface element with an image or a text
// label, in hierarchy order (a later sibling is drawn on top), at its rectangle on the screen.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/UIElement.h"

#include <vector>

namespace engine {

class FontAtlas;
class Image;
class Scene;
class SceneObject;
class Text;

class OverlayBuilder {
 public:
  /// Screen height at which Text::fontSize is given, pixels.
  static constexpr float kReferenceHeight = 960.0f;

  /// Appends the interface of `scene` for a width x height screen; text needs `font`.
  static void build(Scene& scene, int width, int height, const FontAtlas* font, std::vector<OverlayQuad>& out);
  /// Bakes ahead one character of a label of the interface, shown or hidden, that is not baked
  /// at the size the label shows at (every digit counts for a label that shows a number, as
  /// counters change), so that the frame that first shows a screen does not bake its text; false
  /// once every label is ready. One character a call: a caller spreads the work over frames.
  static bool prepareText(Scene& scene, int width, int height, const FontAtlas& font);
  /// Paints ahead one picture of an image that names sizes it will be shown at (Image::drawnAhead),
  /// shown or hidden, at its own size or one of those; false once all are painted.
  static bool preparePicture(Scene& scene, int width, int height);
  /// Whether the scene shows any text label (so the font is worth loading).
  static bool hasText(Scene& scene);

  static void addImage(const Image& image, const Vec2& min, const Vec2& max, std::vector<OverlayQuad>& out);
  static void addText(const Text& text, const Vec2& min, const Vec2& max, float screenHeight, const FontAtlas& font,
                      std::vector<OverlayQuad>& out);

 private:
  /// The image's quads for a texture already chosen, with its corners' texture coordinates.
  static void addImage(const Image& image, const Vec2& min, const Vec2& max, const TexturePtr& texture,
                       const Vec2& uvMin, const Vec2& uvMax, std::vector<OverlayQuad>& out);
  /// The label's character size and border, pixels, in an element from `min` to `max`.
  static float textSize(const Text& text, const Vec2& min, const Vec2& max, float screenHeight);
  static float textBorder(const Text& text, float size);
  static bool prepareText(const SceneObject& o, const Vec2& screen, Rect stage, const FontAtlas& font);
  static bool preparePicture(const SceneObject& o, const Vec2& screen, Rect stage);
  /// `alpha`: the enclosing canvas groups' fade, multiplied into every quad.
  static void visit(const SceneObject& o, const Vec2& screen, Rect stage, float alpha, const FontAtlas* font,
                    std::vector<OverlayQuad>& out);
};

}  // namespace engine
