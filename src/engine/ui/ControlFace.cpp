// A control's face in each of its states.
#include "engine/ui/ControlFace.h"

#include "engine/render/VectorPainter.h"
#include "engine/ui/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Color mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

ControlFace::Layout ControlFace::layout(int width, int height) {
  const auto fw = static_cast<float>(width);
  const auto fh = static_cast<float>(height);
  const float m = std::max(3.0f, std::round(std::min(fw, fh) * 0.09f));
  Layout f;
  f.min = {m, m * 0.7f};
  f.max = {fw - m, fh - m * 1.3f};
  f.radius = (f.max.y - f.min.y) * 0.32f;
  f.shadow = std::max(2.0f, std::round(m * 0.7f));
  f.ring = std::max(2.0f, std::round(m * 0.6f));
  return f;
}

void ControlFace::paint(VectorPainter& p, const Layout& f, Selectable::VisualState state, Color face) {
  using VS = Selectable::VisualState;
  const Vec2 down{0.0f, f.sink(state)};
  // Held, the face sinks onto its shadow and draws in a little, so the press shows on light and
  // dark faces alike.
  const Vec2 in = state == VS::Pressed ? Vec2{f.ring, f.ring * 0.5f} : Vec2{0.0f, 0.0f};
  if (state != VS::Disabled) {
    const float fall = f.shadow - down.y;
    p.roundRect(f.min + Vec2{0.0f, fall}, f.max + Vec2{0.0f, fall}, f.radius, {0.0f, 0.0f, 0.05f, 0.45f},
                f.shadow * 1.6f);
  }
  if (state == VS::Focused) {
    // A light ring with a dark rim outside it reads on pale and dark pictures alike.
    const Vec2 g{f.ring * 1.8f, f.ring * 1.8f};
    p.roundRect(f.min - g, f.max + g, f.radius + g.x, kFocusRim);
    const Vec2 r{f.ring * 1.2f, f.ring * 1.2f};
    p.roundRect(f.min - r, f.max + r, f.radius + r.x, kFocus);
  }
  switch (state) {
    case VS::Hovered: face = mix(face, Color::white(), 0.22f); break;
    case VS::Pressed: face = mix(face, Color::black(), 0.25f); break;
    case VS::Disabled: face = kDisabled; break;
    case VS::Normal:
    case VS::Focused: break;
  }
  p.roundRect(f.min + down + in, f.max + down - in, f.radius, face);
  if (state == VS::Disabled) {
    // Diagonal stripes across a disabled face: unlike any colour a face can have.
    const float period = std::max(6.0f, std::round((f.max.y - f.min.y) * 0.22f));
    const Layout l = f;
    p.fill(
        [l, period](Vec2 q) {
          const float t = (q.x + q.y) / period;
          const float stripe = (std::abs(t - std::floor(t) - 0.5f) - 0.25f) * period * 0.7071f;
          return std::max(VectorPainter::roundRectDistance(q, l.min, l.max, l.radius), stripe);
        },
        f.min, f.max, kDisabledStripe);
  }
  // A soft light along the top edge gives the face its roundness; a disabled face is flat.
  if (state != VS::Disabled) {
    const float h = (f.max.y - f.min.y) * 0.45f;
    p.roundRect(f.min + down + in + Vec2{f.radius * 0.5f, 2.0f},
                Vec2{f.max.x - in.x - f.radius * 0.5f, f.min.y + in.y + h} + down, f.radius * 0.7f,
                {1.0f, 1.0f, 1.0f, 0.12f});
  }
}

DrawnPicturePtr ControlFace::picture(Color face) {
  return std::make_shared<const DrawnPicture>([face](int w, int h, int variant) {
    VectorPainter p(w, h);
    paint(p, layout(w, h), ControlLook::stateOf(variant), face);
    return std::move(p).texture("control");
  });
}

DrawnPicturePtr ControlFace::panel(Color c) {
  return std::make_shared<const DrawnPicture>([c](int w, int h, int) {
    VectorPainter p(w, h);
    const float m = std::max(4.0f, std::round(static_cast<float>(std::min(w, h)) * 0.025f));
    const Vec2 min{m, m * 0.6f};
    const Vec2 max{static_cast<float>(w) - m, static_cast<float>(h) - m * 1.4f};
    const float r = m * 2.2f;
    p.roundRect(min + Vec2{0.0f, m * 0.5f}, max + Vec2{0.0f, m * 0.5f}, r, {0.0f, 0.0f, 0.0f, 0.5f}, m * 1.5f);
    p.roundRect(min, max, r, {1.0f, 1.0f, 1.0f, 0.16f});
    p.roundRect(min + Vec2{2.0f, 2.0f}, max - Vec2{2.0f, 2.0f}, r - 2.0f, c);
    return std::move(p).texture("panel");
  });
}

}  // namespace engine
