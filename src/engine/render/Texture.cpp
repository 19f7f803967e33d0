// Texel access and the few generated pictures the engine itself needs.
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping comes first so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Writes width * 4 bytes to `out`, whichever way the pixels are stored. `y` is not checked, so it
// must lie in 0..height - 1.
void Texture::copyRow(int y, std::uint8_t* out) const {
  const std::size_t w = static_cast<std::size_t>(width);
  const std::size_t from = static_cast<std::size_t>(y) * w;
  if (!whiteWithAlpha()) {
    std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from * 4u), w * 4u, out);
    return;
  }
  for (std::size_t x = 0; x < w; ++x) {
    out[x * 4u] = 255;
    out[x * 4u + 1u] = 255;
    out[x * 4u + 2u] = 255;
    out[x * 4u + 3u] = alpha[from + x];
  }
}

Color Texture::texel(int x, int y) const {
  if (!hasPixels()) {
    return Color::white();
  }
  // A read outside the picture repeats the nearest edge texel, whereas setTexel() ignores a write
  // there.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  if (whiteWithAlpha()) {
    return {1.0f, 1.0f, 1.0f, static_cast<float>(alpha[at]) / 255.0f};
  }
  const std::size_t i = at * 4u;
  return {static_cast<float>(rgba[i]) / 255.0f, static_cast<float>(rgba[i + 1]) / 255.0f,
          static_cast<float>(rgba[i + 2]) / 255.0f, static_cast<float>(rgba[i + 3]) / 255.0f};
}

void Texture::setTexel(int x, int y, const Color& c) {
  if (!hasPixels() || x < 0 || y < 0 || x >= width || y >= height) {
    return;
  }
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  // Only alpha is stored in this form, so the colour of `c` is dropped and texel() reads back
  // white.
  if (whiteWithAlpha()) {
    alpha[at] = toByte(c.a);
    return;
  }
  const std::size_t i = at * 4u;
  rgba[i] = toByte(c.r);
  rgba[i + 1] = toByte(c.g);
  rgba[i + 2] = toByte(c.b);
  rgba[i + 3] = toByte(c.a);
}

Texture Texture::solid(std::string name, int w, int h, const Color& c) {
  Texture t;
  t.name = std::move(name);
  t.width = std::max(w, 1);
  t.height = std::max(h, 1);
  // The storage must be sized before the loop, because setTexel() does nothing while hasPixels()
  // is false.
  t.rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4u);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      t.setTexel(x, y, c);
    }
  }
  return t;
}

Texture Texture::softDot(std::string name, int size) {
  Texture t = solid(std::move(name), size, size, Color::clear());
  const float half = static_cast<float>(t.width) * 0.5f;
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      // Measured from the texel's centre, in units of the radius: at size 4, x = 0 gives (0.5 - 2)
      // / 2 = -0.75.
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      // A smoothstep of the distance left to the rim, flat at both ends: d = 0.75 gives a = 0.25
      // and an alpha of about 0.16. Corners beyond the circle clamp to 0. Colour stays white
      // throughout, so filtering mixes no dark fringe into the edge.
      t.setTexel(x, y, {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)});
    }
  }
  return t;
}

Texture Texture::ring(std::string name, int size, float thickness) {
  Texture t = solid(std::move(name), size, size, Color::clear());
  t.mipmaps = false;
  const float half = static_cast<float>(t.width) * 0.5f;
  const float inner = 1.0f - std::clamp(thickness, 0.01f, 1.0f);
  const float edge = 1.5f / half;  // about a pixel and a half of smoothing
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - half) / half;
      const float dy = (static_cast<float>(y) + 0.5f - half) / half;
      const float d = std::sqrt(dx * dx + dy * dy);
      // One ramp fades in from the inner edge, the other fades out towards the rim. At size 64 and
      // thickness 0.25, edge is about 0.047 and inner 0.75, so alpha is full from d = 0.797 to
      // 0.953. A band thinner than two edges never reaches full alpha.
      const float a = std::clamp((1.0f - d) / edge, 0.0f, 1.0f) * std::clamp((d - inner) / edge, 0.0f, 1.0f);
      t.setTexel(x, y, {1.0f, 1.0f, 1.0f, a});
    }
  }
  return t;
}

}  // namespace engine
