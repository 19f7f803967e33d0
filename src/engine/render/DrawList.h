// One frame's drawing as plain data: the view, the lights and every visible surface in the order
// the backend draws them. The render system builds it from the scene without touching a graphics
// API, so tests can check what would be drawn (culling, detail levels, triangle counts).
#pragma once

#include "engine/render/Material.h"
#include "engine/core/Mesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Renderer;

struct DrawItem {
  /// Shared meshes are uploaded once and kept; a dynamic one (particles, trails) is streamed.
  MeshPtr mesh;
  bool dynamic = false;
  /// Keeps the material alive for the frame; never null.
  std::shared_ptr<const Material> material;
  /// Local to world (identity for dynamic meshes, which are built in world space).
  Mat4 model{1.0f};
  /// Multiplies the material's colour (a sprite's tint).
  Color tint = Color::white();
  /// Texture coordinates are uv * uvRect.zw + uvRect.xy (a sprite's rectangle).
  Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  /// Drawn over the whole view instead of at `model` (backdrops): first, behind everything else.
  bool fullScreen = false;
  bool castShadows = false;
  bool receiveShadows = false;
  bool lightProbes = true;
  bool reflectionProbes = true;
  int sortingOrder = 0;
  /// Distance from the camera, world units, for sorting.
  float distance = 0.0f;
  /// The renderer that asked for it, to tell draws apart when counting what they cost; valid
  /// for the frame only.
  const Renderer* source = nullptr;
  /// Certainly hidden behind nearer opaque surfaces: the view does not draw it (the shadow pass
  /// still does).
  bool hidden = false;
  /// The drawn mesh fills the solid its renderer names (a mesh renderer's solid core or hull).
  bool fillsSolid = false;
  /// The same surface as `mesh` in pieces that may be left out one by one, and where they end
  /// (see MeshRenderer::Pieced); none: no mesh. The ends are valid for the frame only.
  MeshPtr pieced;
  const std::vector<std::uint32_t>* pieceEnds = nullptr;
  /// When not empty, the view draws only these runs of the indices of `pieced` (first, count)
  /// instead of `mesh`: the rest is certainly hidden. The shadow pass still draws `mesh`.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> shownRuns;
  /// Certainly changes no texel of the shadow map: the shadow pass does not draw it.
  bool shadowHidden = false;
};

struct DirectionalLight {
  Vec3 direction{0.0f, -1.0f, 0.0f};  ///< The way the light travels, unit length.
  Color color = Color::white();        ///< Colour times intensity.
};

/// An overlay quad in pixels from the top left of the screen (interface images and text): four
/// corners clockwise from the top left (two may coincide, making a triangle), with texture
/// coordinates in picture space (v = 0 at the picture's top row).
struct OverlayQuad {
  std::array<Vec2, 4> corners{};
  std::array<Vec2, 4> uvs{Vec2{0.0f, 0.0f}, Vec2{1.0f, 0.0f}, Vec2{1.0f, 1.0f}, Vec2{0.0f, 1.0f}};
  Color color = Color::white();
  /// nullptr draws plain colour.
  TexturePtr texture;

  /// An upright rectangle from `min` to `max` showing `uvMin`..`uvMax` of the picture.
  static OverlayQuad rect(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& c,
                          TexturePtr texture) {
    OverlayQuad q;
    q.corners = {min, Vec2{max.x, min.y}, max, Vec2{min.x, max.y}};
    q.uvs = {uvMin, Vec2{uvMax.x, uvMin.y}, uvMax, Vec2{uvMin.x, uvMax.y}};
    q.color = c;
    q.texture = std::move(texture);
    return q;
  }

  /// Whether it shows a picture of `width` x `height` texels texel for pixel: every corner the
  /// same whole number of texels away from its pixel, across and down, so each pixel's centre
  /// falls on a texel's centre and filtering has nothing to blend. A picture drawn at its own
  /// size on whole pixels is (a fill's part of it too); one shown larger or smaller, flipped, or
  /// between pixels is not.
  bool texelForPixel(int width, int height) const {
    constexpr float kSlack = 1.0f / 64.0f;  // of a texel: far below what a pixel's colour shows
    const Vec2 texels{static_cast<float>(width), static_cast<float>(height)};
    const Vec2 offset = uvs[0] * texels - corners[0];
    if (std::abs(offset.x - std::round(offset.x)) > kSlack || std::abs(offset.y - std::round(offset.y)) > kSlack) {
      return false;
    }
    for (std::size_t k = 1; k < corners.size(); ++k) {
      const Vec2 d = uvs[k] * texels - corners[k] - offset;
      if (std::abs(d.x) > kSlack || std::abs(d.y) > kSlack) {
        return false;
      }
    }
    return true;
  }
};

struct DrawList {
  int width = 1;   ///< Pixels of the target.
  int height = 1;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 cameraPosition{0.0f};
  Color clearColor = Color::black();
  bool hasCamera = false;

  /// Solid surfaces fade to fogColor between fogStart and fogEnd (world units from the camera).
  Color fogColor = Color::black();
  float fogStart = 0.0f;
  float fogEnd = 0.0f;

  /// The directional lights the shaders take: a key light (the first, which casts the shadows
  /// and the highlight) and a fill light.
  static constexpr std::size_t kMaxLights = 2;
  std::vector<DirectionalLight> lights;  ///< At most kMaxLights, key light first.
  Color ambientSky{0.5f, 0.5f, 0.55f, 1.0f};
  Color ambientGround{0.25f, 0.25f, 0.3f, 1.0f};

  /// Shadows: the light whose view the shadow map is taken from, and the box it covers.
  bool shadows = false;
  Mat4 shadowViewProjection{1.0f};
  int msaaSamples = 1;
  /// Edges smoothed by a pass over the finished scene (with one sample per pixel).
  bool smoothEdges = false;
  /// The scene's resolution as a share of the screen's (the interface is always drawn sharp).
  float renderScale = 1.0f;
  /// Lit surfaces shaded per pixel, or per vertex (cheaper).
  bool perPixelLighting = true;

  /// In drawing order: full-view backdrops (each covers the whole view, so they go first and
  /// need no depth test), background queue, opaque front to back, blended back to front.
  std::vector<DrawItem> items;
  /// The interface, drawn last in order, in screen pixels.
  std::vector<OverlayQuad> overlay;

  /// The cells of the view that the opaque surfaces of `items` certainly paint over, so that a
  /// full-view backdrop may leave them out: rows kRowHeight pixels tall from the bottom, each
  /// cut into columns kCellWidth pixels wide (a software renderer shades four-pixel blocks).
  /// Only whole cells inside the view are ever marked.
  struct Cover {
    static constexpr int kCellWidth = 4;
    static constexpr int kRowHeight = 16;
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> cells;  ///< rows x columns, bottom row first; 1: covered.
    bool any = false;

    /// Sized for a viewWidth x viewHeight view, nothing covered.
    void reset(int viewWidth, int viewHeight) {
      columns = std::max(viewWidth, 0) / kCellWidth;
      rows = std::max(viewHeight, 0) / kRowHeight;
      cells.assign(static_cast<std::size_t>(columns * rows), 0);
      any = false;
    }
    bool at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)] != 0; }
    /// Marks the cells of `row` wholly within pixels x0..x1 (from the left).
    void mark(int row, float x0, float x1) {
      if (row < 0 || row >= rows || !(x0 < x1)) {
        return;
      }
      const int first = std::max(static_cast<int>(std::ceil(x0 / static_cast<float>(kCellWidth))), 0);
      const int end = std::min(static_cast<int>(std::floor(x1 / static_cast<float>(kCellWidth))), columns);
      for (int c = first; c < end; ++c) {
        cells[static_cast<std::size_t>(row * columns + c)] = 1;
        any = true;
      }
    }
  };
  Cover covered;
  bool hasCovered() const { return covered.any; }

  std::size_t triangleCount() const {
    std::size_t n = 0;
    for (const DrawItem& i : items) {
      n += i.fullScreen ? 2 : (i.mesh ? i.mesh->triangleCount() : 0);
    }
    return n;
  }
};

}  // namespace engine
