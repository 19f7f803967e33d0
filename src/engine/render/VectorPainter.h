// Paints smooth-edged shapes into a picture at a given pixel size: rounded rectangles, circles,
// rings, arcs, strokes and polygons, each with soft edges one pixel wide (or a wider feather for
// shadows and glows). Interface looks and icons are drawn with it at the size they are shown, so
// they stay sharp at any window size. Shapes are described by signed distances in pixels
// (negative inside), and each paint is laid over what is there already.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <functional>
#include <vector>

namespace engine {

class VectorPainter {
 public:
  /// A transparent width x height picture.
  VectorPainter(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }

  /// Signed distance from a point (pixels, (0, 0) the top left corner of the picture) to a shape's
  /// edge: negative inside.
  using Distance = std::function<float(Vec2)>;

  /// Lays `c` over the pixels of the shape inside `min`..`max` (the shape's bounds, pixels). The
  /// edge fades over `feather` pixels (1 for a crisp edge, more for a shadow or a glow).
  void fill(const Distance& d, const Vec2& min, const Vec2& max, const Color& c, float feather = 1.0f);
  /// Removes the shape from what is painted (a hole): alpha falls to 0 inside it.
  void cut(const Distance& d, const Vec2& min, const Vec2& max);

  void roundRect(const Vec2& min, const Vec2& max, float radius, const Color& c, float feather = 1.0f);
  void circle(const Vec2& centre, float radius, const Color& c, float feather = 1.0f);
  /// A band `width` wide centred on the circle of `radius`.
  void ring(const Vec2& centre, float radius, float width, const Color& c, float feather = 1.0f);
  /// Part of a ring, clockwise from `fromTurn` to `toTurn` (0 at the top, 1 a whole turn), with
  /// round ends.
  void arc(const Vec2& centre, float radius, float width, float fromTurn, float toTurn, const Color& c);
  /// A stroke from `a` to `b`, `width` wide, with round ends.
  void line(const Vec2& a, const Vec2& b, float width, const Color& c);
  /// A closed polygon (any winding, may be concave).
  void polygon(const std::vector<Vec2>& points, const Color& c, float feather = 1.0f);

  /// The picture, smooth, without mipmaps (it is drawn at its own size).
  Texture texture(std::string name) &&;

  /// Signed distances of the shapes above, for callers that combine them.
  static float roundRectDistance(const Vec2& p, const Vec2& min, const Vec2& max, float radius);
  static float segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b);
  static float polygonDistance(const Vec2& p, const std::vector<Vec2>& points);

 private:
  void blend(int x, int y, const Color& c, float coverage);

  int m_width = 1;
  int m_height = 1;
  std::vector<Color> m_pixels;  ///< Straight (not premultiplied) colour, row 0 at the top.
};

}  // namespace engine
