// The interface's looks, drawn with engine::VectorPainter at the shown size.
#include "scene/UiLook.h"

#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/render/VectorPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/ControlFace.h"
#include "engine/ui/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

using engine::Color;
using engine::ControlLook;
using engine::Selectable;
using engine::Vec2;
using engine::VectorPainter;

using Face = engine::ControlFace::Layout;

// The layout is worked out again on each draw from the size passed in, so face measurements are
// never kept between sizes.
Face faceOf(int w, int h) { return engine::ControlFace::layout(w, h); }

void paintFace(VectorPainter& p, const Face& f, Selectable::VisualState state, Color face) {
  engine::ControlFace::paint(p, f, state, face);
}

// The picture is shared and outlives the function that made it, so a draw callback must capture
// its settings by value, as the ones below do.
engine::DrawnPicturePtr drawn(engine::DrawnPicture::Draw draw) {
  return std::make_shared<const engine::DrawnPicture>(std::move(draw));
}

}  // namespace

// The background picture already contains the icon; the label is a separate text element laid over
// what is left of the rectangle. An empty label creates no text and makes the picture centre its
// icon. With a label, r.h must not be zero, because the aspect divides by it. The returned
// reference points at the component on the new object, so it is good only while that object lives.
engine::Button& UiLook::makeButton(engine::Scene& scene, engine::SceneObject& parent, const char* name, engine::Rect r,
                                   const std::string& label, Kind kind, Icon icon) {
  engine::SceneObject& o = engine::UiKit::element(scene, &parent, name, r, true);
  o.addComponent<engine::Image>().drawn = button(kind, icon, label.empty());
  auto& b = o.addComponent<engine::Button>();
  o.addComponent<engine::ControlLook>();
  if (!label.empty()) {
    // Multiplying by kAspect brings the width into the same units as the height, which labelStart
    // needs for a true width over height.
    const float start = labelStart(icon, r.w / r.h * kAspect);
    // A little above the middle: the face sits above its shadow.
    const engine::Rect lr{r.x + r.w * start, r.y, r.w * (1.0f - start), r.h * 0.92f};
    engine::UiKit::text(scene, o, "Label", lr, label, labelSize(lr, label),
                        kind == Kind::Primary ? UiColors::kInk : UiColors::kText);
  }
  return b;
}

// Takes the smaller of two sizes: 0.45 of the height, or the size at which the estimated text
// width fills 0.9 of the rectangle. With a height of 0.1 and a width of 0.5 after kAspect, 10
// characters could be 0.073 high, so the height limit of 0.045 wins; 20 characters give 0.036 and
// the width wins.
float UiLook::labelSize(const engine::Rect& r, const std::string& label) {
  // A bold capital is about 0.62 of its height wide.
  constexpr float kGlyphWidth = 0.62f;
  // The length counts bytes, so text with multi-byte characters comes out smaller than it needs to
  // be. The floor of 1 avoids dividing by zero for an empty label.
  const float fitWidth =
      0.9f * r.w * kAspect / (kGlyphWidth * static_cast<float>(std::max<std::size_t>(label.size(), 1)));
  return std::min(r.h * 0.45f, fitWidth);
}

// Returns the fraction of the button's width where the label begins. An aspect of 4 gives 0.85 /
// 4, about 0.21; an aspect of 2 would give 0.425 and is held at 0.4, so the label keeps at least
// 60% of the width. The floor of 0.1 guards the division.
float UiLook::labelStart(Icon icon, float aspect) {
  // The icon takes a square about the face's height at the left; `aspect` is width over height.
  return icon == Icon::None ? 0.0f : std::min(0.4f, 0.85f / std::max(aspect, 0.1f));
}

engine::DrawnPicturePtr UiLook::button(Kind kind, Icon icon, bool iconOnly) {
  return drawn([kind, icon, iconOnly](int w, int h, int variant) {
    VectorPainter p(w, h);
    const Face f = faceOf(w, h);
    const auto state = ControlLook::stateOf(variant);
    const Color face = kind == Kind::Primary ? UiColors::kAccent : UiColors::kQuietFace;
    paintFace(p, f, state, face);
    if (icon != Icon::None) {
      // Disabled is tested first, so it overrides the ink of either kind.
      const Color ink = state == Selectable::VisualState::Disabled ? Color{0.2f, 0.2f, 0.24f, 1.0f}
                        : kind == Kind::Primary                     ? UiColors::kInk
                                                                    : UiColors::kText;
      const float faceH = f.max.y - f.min.y;
      const float size = faceH * 0.62f;
      // Added to the icon's height so that it moves with the face in each state.
      const float down = f.sink(state);
      const float x = iconOnly ? (f.min.x + f.max.x - size) * 0.5f : f.min.x + faceH * 0.28f;
      IconPainter::paint(p, icon, {x, f.min.y + (faceH - size) * 0.5f + down}, size, ink);
    }
    return std::move(p).texture("button");
  });
}

// One picture serves both settings: the variant carries the on flag as well as the visual state,
// and both are unpacked on each draw.
engine::DrawnPicturePtr UiLook::switchRow(Icon onIcon, Icon offIcon) {
  return drawn([onIcon, offIcon](int w, int h, int variant) {
    VectorPainter p(w, h);
    const Face f = faceOf(w, h);
    const auto state = ControlLook::stateOf(variant);
    const bool on = ControlLook::onOf(variant);
    paintFace(p, f, state, UiColors::kQuietFace);
    const float faceH = f.max.y - f.min.y;
    const float down = f.sink(state);
    const float size = faceH * 0.62f;
    IconPainter::paint(p, on ? onIcon : offIcon, {f.min.x + faceH * 0.25f, f.min.y + (faceH - size) * 0.5f + down},
                       size, UiColors::kText);
    // The switch: a track with a knob, the knob at the right and the track green while on.
    const float th = faceH * 0.5f;
    const float tw = th * 1.9f;
    // The track is placed from its bottom right corner. For a face 100 high it is 50 high and 95
    // wide, ends 25 short of the right edge, and has 25 above and below.
    const Vec2 tmax{f.max.x - faceH * 0.25f, f.min.y + (faceH + th) * 0.5f + down};
    const Vec2 tmin{tmax.x - tw, tmax.y - th};
    p.roundRect(tmin, tmax, th * 0.5f, on ? UiColors::kOn : UiColors::kOff);
    const float kr = th * 0.42f;
    // The knob's centre stays half a track height from either end, in the middle of the rounded
    // cap. Its radius of 0.42 track heights leaves an even margin around it.
    const Vec2 knob{on ? tmax.x - th * 0.5f : tmin.x + th * 0.5f, (tmin.y + tmax.y) * 0.5f};
    // The shadow goes first and one pixel lower, so the knob covers all but its edge.
    p.circle(knob + Vec2{0.0f, 1.0f}, kr, {0.0f, 0.0f, 0.0f, 0.35f}, 2.0f);
    p.circle(knob, kr, Color::white());
    return std::move(p).texture(on ? "switch on" : "switch off");
  });
}

engine::DrawnPicturePtr UiLook::tile() {
  return drawn([](int w, int h, int variant) {
    VectorPainter p(w, h);
    const Face f = faceOf(w, h);
    const auto state = ControlLook::stateOf(variant);
    paintFace(p, f, state, {0.22f, 0.21f, 0.32f, 1.0f});
    if (ControlLook::onOf(variant)) {
      const float rim = std::max(3.0f, std::round((f.max.y - f.min.y) * 0.05f));
      p.fill(
          [&](Vec2 q) {
            // Turns the distance to the face's outline into a band lying wholly inside it. With a
            // rim of 4, a point 2 inside gives -2, the middle of the band, while points 0 and 4
            // inside both give 0, its two edges.
            return std::abs(VectorPainter::roundRectDistance(q, f.min, f.max, f.radius) + rim * 0.5f) - rim * 0.5f;
          },
          f.min, f.max, UiColors::kAccent);
    }
    return std::move(p).texture("tile");
  });
}

engine::DrawnPicturePtr UiLook::panel(Color c) { return engine::ControlFace::panel(c); }

// Half the shorter side as radius makes the ends half circles, and a square plate a disc. A rim
// with zero alpha means no rim, and the colour then fills the whole size.
engine::DrawnPicturePtr UiLook::plate(Color c, Color rim) {
  return drawn([c, rim](int w, int h, int) {
    VectorPainter p(w, h);
    const Vec2 max{static_cast<float>(w), static_cast<float>(h)};
    const float r = std::min(max.x, max.y) * 0.5f;
    if (rim.a > 0.0f) {
      const float b = std::max(2.0f, std::round(r * 0.14f));
      p.roundRect({0.0f, 0.0f}, max, r, rim);
      // The radius shrinks by the same amount as the inset, which keeps the rim equally wide round
      // the curves. A 100 by 40 plate has radius 20, rim 3 and inner radius 17.
      p.roundRect({b, b}, max - Vec2{b, b}, r - b, c);
    } else {
      p.roundRect({0.0f, 0.0f}, max, r, c);
    }
    return std::move(p).texture("plate");
  });
}

// Both arguments are fractions of the outer radius, so the ring keeps its proportions at any size;
// the feather is at least one pixel.
engine::DrawnPicturePtr UiLook::ring(float thickness, float feather) {
  return drawn([thickness, feather](int w, int h, int) {
    VectorPainter p(w, h);
    const float r = static_cast<float>(std::min(w, h)) * 0.5f;
    const float band = r * thickness;
    const float f = std::max(1.0f, feather * r);
    // The radius is that of the band's middle, pulled in so the soft edge is not cut off by the
    // picture. At 200 by 200 with thickness 0.1 and feather 0.02, the middle is at 94, the band
    // ends at 99 and half the feather reaches 100.
    p.ring({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f}, r - band * 0.5f - f * 0.5f, band,
           Color::white(), f);
    return std::move(p).texture("ring");
  });
}

engine::DrawnPicturePtr UiLook::star(Color c) {
  return drawn([c](int w, int h, int variant) {
    using VS = Selectable::VisualState;
    const VS state = ControlLook::stateOf(variant);
    VectorPainter p(w, h);
    const Vec2 centre{static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f};
    float s = static_cast<float>(std::min(w, h)) * 0.84f;
    if (state == VS::Focused) {
      // The focus ring around the star, outside where the chosen mark covers it.
      const float r = static_cast<float>(std::min(w, h)) * 0.5f;
      const float band = std::max(2.0f, std::round(r * 0.09f));
      // The wider ring must be drawn first: the focus ring then covers its middle and leaves 0.6
      // of a band showing on each side.
      p.ring(centre, r - band * 1.5f, band * 2.2f, engine::ControlFace::kFocusRim);
      p.ring(centre, r - band * 1.5f, band, engine::ControlFace::kFocus);
      // Shrinks the star to make room for the ring around it.
      s *= 0.86f;
    } else if (state == VS::Hovered) {
      s *= 1.08f;
    } else if (state == VS::Pressed) {
      s *= 0.88f;
    }
    // A star that takes no press is drawn faint.
    const float fade = state == VS::Disabled ? 0.4f : 1.0f;
    const Vec2 min = centre - Vec2{s, s} * 0.5f;
    const float rim = std::max(2.0f, std::round(s * 0.05f));
    // The outline is a larger star in ink beneath the coloured one. At 100 pixels in the normal
    // state s is 84 and the rim 4, so the ink star is 92 and the face 76.
    IconPainter::paint(p, Icon::Star, min - Vec2{rim, rim}, s + 2.0f * rim,
                       {UiColors::kInk.r, UiColors::kInk.g, UiColors::kInk.b, fade});
    const Color face = state == VS::Hovered ? Color{std::min(c.r + 0.15f, 1.0f), std::min(c.g + 0.15f, 1.0f),
                                                    std::min(c.b + 0.15f, 1.0f), c.a}
                                            : Color{c.r, c.g, c.b, c.a * fade};
    // The extra 0.2 of a rim sets the face slightly low, leaving the outline heavier at the top
    // than at the bottom.
    IconPainter::paint(p, Icon::Star, min + Vec2{rim, rim * 1.2f}, s - 2.0f * rim, face);
    return std::move(p).texture("star");
  });
}
