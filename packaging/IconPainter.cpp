// Paints the game's icon: a ball over a tilted ring of the column, on a rounded tile whose
// colours run like the game's backdrop. Written as PNGs of the hicolor theme's sizes at build
// time, so the icon is our own drawing and scales without a source image.
//
//   tumbleorb-icon OUT_DIR SIZE...     writes OUT_DIR/SIZE.png for each size
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// Puts `top` over `under` (straight alpha).
Rgba over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) {
    return {};
  }
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

constexpr float kPi = 3.14159265f;

/// The icon at a point of the unit square, (0, 0) top left.
Rgba paint(float x, float y) {
  Rgba out;
  // The tile: a rounded square with the backdrop's two colours from top to bottom.
  const float margin = 0.04f;
  const float radius = 0.2f;
  const float qx = std::max(std::abs(x - 0.5f) - (0.5f - margin - radius), 0.0f);
  const float qy = std::max(std::abs(y - 0.5f) - (0.5f - margin - radius), 0.0f);
  if (std::hypot(qx, qy) <= radius) {
    out = mix({0.30f, 0.78f, 0.95f, 1}, {0.55f, 0.28f, 0.80f, 1}, (y - margin) / (1 - 2 * margin));
  }
  // The pole behind the ring.
  if (std::abs(x - 0.5f) < 0.07f && y > 0.50f && y < 0.92f && out.a > 0) {
    out = over({0.93f, 0.93f, 0.97f, 1}, out);
  }
  // The ring, seen from above at a slant: an elliptic band cut into wedges, walls dark.
  const float cx = 0.5f, cy = 0.66f, rx = 0.36f, ry = 0.13f, thick = 0.075f;
  for (int layer = 0; layer < 2; ++layer) {  // 0: the top face, 1: its edge below
    const float dy = layer == 0 ? 0.0f : 0.045f;
    const float ex = (x - cx) / rx;
    const float ey = (y - cy - dy) / ry;
    const float d = std::sqrt(ex * ex + ey * ey);
    const float inner = 1.0f - thick / ry * 0.9f;
    if (d <= 1.0f && d >= inner) {
      const float angle = std::atan2(ey, ex);
      const int wedge = static_cast<int>(std::floor((angle + kPi) / (2 * kPi) * 10.0f));
      const bool wall = wedge == 2 || wedge == 3 || wedge == 7;
      const bool seam = std::fmod((angle + kPi) / (2 * kPi) * 10.0f, 1.0f) < 0.06f;
      Rgba c = wall ? Rgba{0.16f, 0.14f, 0.22f, 1} : Rgba{1.0f, 0.45f, 0.42f, 1};
      if (layer == 1) {
        c = mix(c, {0, 0, 0, 1}, 0.35f);
      }
      if (seam) {
        c = mix(c, {1, 1, 1, 1}, 0.5f);
      }
      if (layer == 0 || out.a > 0) {
        out = layer == 0 ? over(c, out) : over(c, out);
      }
      if (layer == 0) {
        break;  // the top face hides its own edge
      }
    }
  }
  // The ball, lit from the top left, with its shadow on the ring.
  const float bx = 0.5f, by = 0.36f, br = 0.15f;
  const float sd = std::hypot((x - bx) / 0.11f, (y - 0.60f) / 0.035f);
  if (sd < 1.0f && out.a > 0) {
    out = over({0, 0, 0, 0.25f * (1 - sd)}, out);
  }
  const float bd = std::hypot(x - bx, y - by) / br;
  if (bd <= 1.0f) {
    const float light = std::clamp(1.0f - std::hypot(x - (bx - 0.05f), y - (by - 0.05f)) / (1.6f * br), 0.0f, 1.0f);
    out = over(mix({0.95f, 0.78f, 0.10f, 1}, {1.0f, 0.98f, 0.85f, 1}, light * light), out);
  }
  return out;
}

std::vector<unsigned char> render(int size) {
  constexpr int kSamples = 4;  // per axis: smooth edges at every size
  std::vector<unsigned char> px(static_cast<std::size_t>(size * size * 4));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = paint((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                               (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      const float n = kSamples * kSamples;
      unsigned char* p = &px[static_cast<std::size_t>((y * size + x) * 4)];
      auto byte = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      p[0] = byte(a > 0 ? r / a : 0);
      p[1] = byte(a > 0 ? g / a : 0);
      p[2] = byte(a > 0 ? b / a : 0);
      p[3] = byte(a / n);
    }
  }
  return px;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: tumbleorb-icon OUT_DIR SIZE...\n", stderr);
    return 2;
  }
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "tumbleorb-icon: bad size %s\n", argv[i]);
      return 2;
    }
    const std::vector<unsigned char> px = render(size);
    const std::string file = dir + "/" + std::to_string(size) + ".png";
    if (stbi_write_png(file.c_str(), size, size, 4, px.data(), size * 4) == 0) {
      std::fprintf(stderr, "tumbleorb-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
