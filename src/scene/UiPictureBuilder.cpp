// Drawing the interface's pictures texel by texel.
#include "scene/UiPictureBuilder.h"

#include "scene/BallSkinMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using engine::Color;
using engine::Texture;
using engine::Vec2;
using engine::Vec3;

/// Samples per texel along each axis where edges must be smooth.
constexpr int kSupersample = 4;

float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

/// Whether `p` (centre 0, radius 1, y up) lies inside a five-pointed star pointing up.
bool insideStar(const Vec2& p) {
  constexpr float kInner = 0.45f;  ///< Radius of the star's inner corners, as a share of the outer.
  std::array<Vec2, 10> corners{};
  for (int i = 0; i < 10; ++i) {
    const float a = engine::kPi * 0.5f + static_cast<float>(i) * engine::kPi / 5.0f;
    const float r = i % 2 == 0 ? 1.0f : kInner;
    corners[static_cast<std::size_t>(i)] = Vec2{std::cos(a), std::sin(a)} * r;
  }
  // Even-odd rule over the outline.
  bool inside = false;
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vec2& a = corners[i];
    const Vec2& b = corners[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

/// A white picture whose alpha at each texel is `alpha` of the texel's centre in 0..1 coordinates.
template <class Alpha>
Texture whitePattern(std::string name, int size, Alpha alpha) {
  Texture t;
  t.name = std::move(name);
  t.width = size;
  t.height = size;
  t.repeat = true;
  t.rgba.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4u, 255);
  const auto s = static_cast<float>(size);
  std::size_t i = 3;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x, i += 4) {
      const float a = alpha((static_cast<float>(x) + 0.5f) / s, (static_cast<float>(y) + 0.5f) / s);
      t.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return t;
}

/// Distance from (u, v) to the nearest point of a lattice of `n` x `n` cells over the tile.
float latticeDistance(float u, float v, float n) {
  const float du = u * n - std::round(u * n);
  const float dv = v * n - std::round(v * n);
  return std::sqrt(du * du + dv * dv) / n;
}

}  // namespace

engine::Texture UiPictureBuilder::star(int size) {
  Texture t = Texture::solid("Star", size, size, Color::clear());
  const auto s = static_cast<float>(t.width);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSupersample; ++sy) {
        for (int sx = 0; sx < kSupersample; ++sx) {
          const float px = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSupersample) / s;
          const float py = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSupersample) / s;
          // Rows count from the top; the star's centre sits a little low so it looks centred.
          hits += insideStar({(px - 0.5f) * 2.05f, (0.53f - py) * 2.05f}) ? 1 : 0;
        }
      }
      t.setTexel(x, y, {1.0f, 1.0f, 1.0f, static_cast<float>(hits) / (kSupersample * kSupersample)});
    }
  }
  return t;
}

engine::Texture UiPictureBuilder::ballIcon(const BallSkin& skin, int size) {
  Texture t = Texture::solid("BallIcon" + skin.name, size, size, Color::clear());
  const BallMeshBuilder::Painter paint = BallSkinMeshBuilder::pattern(skin);
  // Seen as the game's camera sees the ball, a little from above, lit from the upper left.
  const float tilt = 0.35f;
  const float ct = std::cos(tilt);
  const float st = std::sin(tilt);
  const Vec3 light = glm::normalize(Vec3{-0.45f, 0.6f, 0.65f});
  const Vec3 view{0.0f, 0.0f, 1.0f};
  const float half = static_cast<float>(t.width) * 0.5f;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - half) / (half * 0.94f);
      const float v = (half - static_cast<float>(y) - 0.5f) / (half * 0.94f);
      const float r = std::sqrt(u * u + v * v);
      // One texel of soft rim.
      const float coverage = std::clamp((1.0f - r) * half * 0.94f + 0.5f, 0.0f, 1.0f);
      if (coverage <= 0.0f) {
        continue;
      }
      const float rr = std::min(r, 1.0f);
      const Vec3 n = glm::normalize(Vec3{u, v, std::sqrt(std::max(0.0f, 1.0f - rr * rr))});
      // The surface point in the ball's own axes: turned back by the tilt about x.
      const Vec3 d{n.x, n.y * ct + n.z * st, -n.y * st + n.z * ct};
      const Color base = paint(glm::normalize(d));
      const float diffuse = 0.38f + 0.62f * std::max(glm::dot(n, light), 0.0f);
      const Vec3 h = glm::normalize(light + view);
      const float specular = std::pow(std::max(glm::dot(n, h), 0.0f), 10.0f + 80.0f * skin.glossiness) *
                         (0.25f + 0.75f * skin.glossiness);
      t.setTexel(x, y, {base.r * diffuse + specular, base.g * diffuse + specular, base.b * diffuse + specular, coverage});
    }
  }
  return t;
}

std::vector<PictureOnFirstUse> UiPictureBuilder::backgrounds(int size) {
  std::vector<PictureOnFirstUse> out;
  // Soft dots on two interleaved lattices, so they sit in a diamond pattern.
  out.emplace_back([size] {
    return whitePattern("BackDots", size, [](float u, float v) {
      const float d = std::min(latticeDistance(u, v, 4.0f), latticeDistance(u + 0.125f, v + 0.125f, 4.0f));
      return 1.0f - smoothstep(0.02f, 0.05f, d);
    });
  });
  // Gentle diagonal waves.
  out.emplace_back([size] {
    return whitePattern("BackWaves", size, [](float u, float v) {
      const float phase = (u + v) * 3.0f + 0.12f * std::sin(u * 2.0f * engine::kPi * 2.0f);
      const float band = 0.5f + 0.5f * std::cos(phase * 2.0f * engine::kPi);
      return smoothstep(0.7f, 0.95f, band);
    });
  });
  // Rings around the points of a square lattice, fading outwards.
  out.emplace_back([size] {
    return whitePattern("BackRings", size, [](float u, float v) {
      const float d = latticeDistance(u, v, 2.0f);
      const float ring = 0.5f + 0.5f * std::cos(d * 2.0f * engine::kPi * 10.0f);
      return smoothstep(0.75f, 0.98f, ring) * (1.0f - smoothstep(0.1f, 0.35f, d)) * 0.9f;
    });
  });
  return out;
}
