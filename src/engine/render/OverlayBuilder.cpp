// Interface images (with their fills) and text labels as overlay quads.
#include "engine/render/OverlayBuilder.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"

#include <algorithm>
#include <string_view>
#include <cmath>

namespace engine {

namespace {

/// The image's texture corners in picture space (v = 0 at the top), from its sprite's rectangle.
void spriteUv(const Image& image, Vec2& uvMin, Vec2& uvMax) {
  // The whole picture is the answer unless a usable sprite rectangle is found below; each early
  // return leaves these values standing.
  uvMin = {0.0f, 0.0f};
  uvMax = {1.0f, 1.0f};
  // The size checks also keep the divisions below from dividing by zero.
  if (!image.sprite || !image.sprite->texture || image.sprite->texture->width <= 0 || image.sprite->texture->height <= 0) {
    return;
  }
  const Sprite& s = *image.sprite;
  const auto tw = static_cast<float>(s.texture->width);
  const auto th = static_cast<float>(s.texture->height);
  if (s.rect.z <= 0.0f || s.rect.w <= 0.0f) {
    return;
  }
  // The sprite's rectangle counts rows from the bottom.
  uvMin = {s.rect.x / tw, 1.0f - (s.rect.y + s.rect.w) / th};
  // For a texture 100 texels high and a rectangle at y = 10 that is 20 high, v runs from 1 -
  // 30/100 = 0.7 at the top to 1 - 10/100 = 0.9 at the bottom.
  uvMax = {(s.rect.x + s.rect.z) / tw, 1.0f - s.rect.y / th};
}

}  // namespace

// Chooses the texture and its coordinates, then leaves the fill to the overload below. An image
// without a sprite still gives quads, with its colour and a null texture.
void OverlayBuilder::addImage(const Image& image, const Vec2& min, const Vec2& max, std::vector<OverlayQuad>& out) {
  if (image.fillAmount <= 0.0f || image.color.a <= 0.0f) {
    return;
  }
  TexturePtr tex = image.sprite ? image.sprite->texture : nullptr;
  Vec2 uvMin;
  Vec2 uvMax;
  spriteUv(image, uvMin, uvMax);
  if (image.drawn) {
    // Drawn at the element's own pixel size, and placed on whole pixels, so a texel is a pixel
    // (unless the element asks for a larger painting while its size animates).
    const Vec2 size = glm::round(max - min);
    const Vec2 painted = image.drawnOversize == 1.0f ? size : glm::round((max - min) * image.drawnOversize);
    // The oversize changes only the texture, not the quad: a 100 x 40 element with an oversize of
    // 1.5 is painted at 150 x 60 and still shown on 100 x 40.
    tex = image.drawn->at(static_cast<int>(painted.x), static_cast<int>(painted.y), image.drawnVariant);
    uvMin = {0.0f, 0.0f};
    uvMax = {1.0f, 1.0f};
    // The corner is rounded apart from the size, so the quad keeps exactly the rounded size. From
    // 10.4 to 20.6 the size is 10 and the quad spans 10 to 20; rounding both ends would give 10 to
    // 21, stretching 10 texels over 11 pixels.
    const Vec2 at = glm::round(min);
    addImage(image, at, at + size, tex, uvMin, uvMax, out);
    return;
  }
  addImage(image, min, max, tex, uvMin, uvMax, out);
}

void OverlayBuilder::addImage(const Image& image, const Vec2& min, const Vec2& max, const TexturePtr& tex,
                              const Vec2& uvMin, const Vec2& uvMax, std::vector<OverlayQuad>& out) {
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal: {
      // Position and u are cut at the same fraction, so the picture is cropped from the right and
      // not squeezed. From x = 100 to 300, a fill of 0.25 ends at 150, with u a quarter of the way
      // along.
      const float x = min.x + (max.x - min.x) * fill;
      const float u = uvMin.x + (uvMax.x - uvMin.x) * fill;
      out.push_back(OverlayQuad::rect(min, {x, max.y}, uvMin, {u, uvMax.y}, image.color, tex));
      break;
    }
    case Image::FillMethod::Vertical: {
      // Fills upwards from the bottom edge, as y grows downwards here: from y = 0 to 200, a fill
      // of 0.25 keeps 150 to 200 and the last quarter of v.
      const float y = max.y - (max.y - min.y) * fill;
      const float v = uvMax.y - (uvMax.y - uvMin.y) * fill;
      out.push_back(OverlayQuad::rect({min.x, y}, max, {uvMin.x, v}, uvMax, image.color, tex));
      break;
    }
    case Image::FillMethod::Radial360: {
      // Wedges clockwise from the top, each a triangle from the centre to the rim of the rectangle
      // (the picture is a ring or a dial, so the corners of the rectangle carry nothing).
      const Vec2 c = (min + max) * 0.5f;
      const Vec2 half = (max - min) * 0.5f;
      const Vec2 uvc = (uvMin + uvMax) * 0.5f;
      const Vec2 uvHalf = (uvMax - uvMin) * 0.5f;
      constexpr int kSteps = 48;
      // No wedge spans more than 1/48 of a turn: a fill of 0.5 takes 24 steps, and 0.01 takes one.
      const int steps = std::max(1, static_cast<int>(std::ceil(fill * kSteps)));
      auto rim = [&](float turn, Vec2& p, Vec2& uv) {
        const float a = turn * 2.0f * kPi;
        // Out to the rectangle's edge along the direction, so a full fill covers it all.
        const Vec2 d{std::sin(a), -std::cos(a)};
        // Scales the larger component to 1, which puts the point on the edge. At an eighth of a
        // turn d is about (0.707, -0.707) and k about 1.414, giving the top right corner. Sine and
        // cosine are never both zero, so the divisor stays positive.
        const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
        p = c + d * half * k;
        uv = uvc + d * uvHalf * k;
      };
      for (int i = 0; i < steps; ++i) {
        // The end of one wedge is computed by the same expression as the start of the next, so
        // neighbours share their rim point and leave no gap.
        const float t0 = fill * static_cast<float>(i) / static_cast<float>(steps);
        const float t1 = fill * static_cast<float>(i + 1) / static_cast<float>(steps);
        OverlayQuad q;
        Vec2 p0;
        Vec2 p1;
        Vec2 uv0;
        Vec2 uv1;
        rim(t0, p0, uv0);
        rim(t1, p1, uv1);
        // A quad has four corners, so the centre is given twice to make a triangle; the texture
        // coordinates repeat in the same way.
        q.corners = {c, p0, p1, c};
        q.uvs = {uvc, uv0, uv1, uvc};
        q.color = image.color;
        q.texture = tex;
        out.push_back(q);
      }
      break;
    }
  }
}

void OverlayBuilder::addText(const Text& text, const Vec2& min, const Vec2& max, float screenHeight,
                             const FontAtlas& font, std::vector<OverlayQuad>& out) {
  if (text.text.empty() || text.color.a <= 0.0f) {
    return;
  }
  const float size = textSize(text, min, max, screenHeight);
  // Lines ("\n" apart) are stacked and the block is centred up and down, capitals on each line.
  std::vector<std::string_view> lines;
  // The lines are views into the label's own string, which must stay unchanged until the layers
  // are laid out.
  std::string_view rest = text.text;
  for (auto nl = rest.find('\n'); nl != std::string_view::npos; nl = rest.find('\n')) {
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  // What follows the last break is a line even when empty, so there is at least one line and
  // size() - 1 below can't wrap around. A trailing break therefore counts in the block's height.
  lines.push_back(rest);
  const float lineStep = size * 1.2f;
  const float border = textBorder(text, size);
  const bool shadow = text.shadowColor.a > 0.0f;
  const Vec2 shadowShift = glm::round(text.shadowOffset * size);
  float baseline = (min.y + max.y) * 0.5f + font.capHeight(size) * 0.5f -
                   lineStep * static_cast<float>(lines.size() - 1) * 0.5f;
  // Shadows under borders under characters: each layer of the whole block before the next, so a
  // line's shadow never covers the line above.
  auto layer = [&](float grow, const Vec2& shift, const Color& color) {
    // Each layer starts again from the first baseline, so the three lie over one another.
    float y = baseline;
    for (const std::string_view line : lines) {
      float width = 0.0f;
      const auto glyphs = font.layout(line, size, width, grow);
      float x = min.x;
      if (text.alignment == Text::Alignment::Center) {
        x = (min.x + max.x - width) * 0.5f;
      } else if (text.alignment == Text::Alignment::Right) {
        x = max.x - width;
      }
      // On whole pixels, so the characters stay as sharp as they were rasterised.
      const Vec2 pen = glm::round(Vec2{x, y}) + shift;
      for (const FontAtlas::Glyph& g : glyphs) {
        out.push_back(OverlayQuad::rect(pen + g.min, pen + g.max, g.uvMin, g.uvMax, color, g.texture));
      }
      y += lineStep;
    }
  };
  if (shadow) {
    // The shadow is grown by the border too, so an outlined label casts the shadow of its outlined
    // shape.
    layer(border, shadowShift, text.shadowColor);
  }
  if (border > 0.0f) {
    layer(border, {0.0f, 0.0f}, text.outlineColor);
  }
  layer(0.0f, {0.0f, 0.0f}, text.color);
}

float OverlayBuilder::textSize(const Text& text, const Vec2& min, const Vec2& max, float screenHeight) {
  // A font size of 32 on a height of 720 gives 32 * 720 / 960 = 24 pixels. Without a font size,
  // the characters take 80% of the element's height.
  return text.fontSize > 0.0f ? text.fontSize * screenHeight / kReferenceHeight : (max.y - min.y) * 0.8f;
}

float OverlayBuilder::textBorder(const Text& text, float size) {
  // A wanted outline never rounds away: 0.02 of a 20-pixel size is 0.4, which becomes 1 pixel.
  // Zero means no outline, and callers test for it.
  return text.outlineWidth > 0.0f ? std::max(1.0f, std::round(text.outlineWidth * size)) : 0.0f;
}

bool OverlayBuilder::prepareText(const SceneObject& o, const Vec2& screen, Rect stage, const FontAtlas& font) {
  if (const auto* element = o.getComponent<UIElement>(); element != nullptr) {
    // The stage is this call's own copy, so the pin reaches the object's descendants but not its
    // siblings.
    stage = UiStage::pinned(stage, element->pin);
    const Rect r = element->fullWindow ? Rect{} : UiStage::place(element->rect, stage);
    const Vec2 min{r.x * screen.x, r.y * screen.y};
    const Vec2 max{(r.x + r.w) * screen.x, (r.y + r.h) * screen.y};
    for (const Text* text : o.getComponents<Text>()) {
      if (text->text.empty()) {
        continue;
      }
      // Size and border come from the same helpers, and the same stage height, as when visit()
      // draws the label; a different size here would prepare characters that drawing never asks
      // for.
      const float size = textSize(*text, min, max, stage.h * screen.y);
      const float border = textBorder(*text, size);
      // A label showing a number counts: every digit, not only those it shows now.
      const bool counts = text->text.find_first_of("0123456789") != std::string::npos;
      for (const float grow : {0.0f, border}) {
        // The digits are tried only once the label's own characters need nothing more, which keeps
        // the work to one step a call.
        if (font.prepare(text->text, size, grow) || (counts && font.prepare("0123456789", size, grow))) {
          return true;
        }
        // Without a border both passes would ask for the same characters.
        if (border <= 0.0f) {
          break;
        }
      }
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    // Every call walks the tree again from the roots and passes over what is ready, so no progress
    // has to be stored between calls. Activity isn't checked, which is how hidden labels get
    // prepared.
    if (prepareText(*o.child(i), screen, stage, font)) {
      return true;
    }
  }
  return false;
}

bool OverlayBuilder::preparePicture(const SceneObject& o, const Vec2& screen, Rect stage) {
  if (const auto* element = o.getComponent<UIElement>(); element != nullptr) {
    stage = UiStage::pinned(stage, element->pin);
    const Rect r = element->fullWindow ? Rect{} : UiStage::place(element->rect, stage);
    const Vec2 size{r.w * screen.x, r.h * screen.y};
    for (const Image* image : o.getComponents<Image>()) {
      if (!image->drawn || image->drawnAhead.empty()) {
        continue;
      }
      // Its own size first, then each size the animation will ask for, as addImage asks.
      for (std::size_t i = 0; i <= image->drawnAhead.size(); ++i) {
        // Index 0 is the element's own size and index i the entry i - 1, so two sizes ahead make
        // three pictures.
        const Vec2 painted = glm::round(i == 0 ? size : size * image->drawnAhead[i - 1]);
        const int w = static_cast<int>(painted.x);
        const int h = static_cast<int>(painted.y);
        if (!image->drawn->has(w, h, image->drawnVariant)) {
          // Called for the painting alone, its result dropped. The walk moves on only because
          // has() answers true for this size afterwards.
          image->drawn->at(w, h, image->drawnVariant);
          return true;
        }
      }
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    if (preparePicture(*o.child(i), screen, stage)) {
      return true;
    }
  }
  return false;
}

bool OverlayBuilder::preparePicture(Scene& scene, int width, int height) {
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const Rect stage = UiStage::of(screen.x, screen.y);
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (preparePicture(*scene.root(i), screen, stage)) {
      return true;
    }
  }
  return false;
}

bool OverlayBuilder::prepareText(Scene& scene, int width, int height, const FontAtlas& font) {
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const Rect stage = UiStage::of(screen.x, screen.y);
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    if (prepareText(*scene.root(i), screen, stage, font)) {
      return true;
    }
  }
  return false;
}

void OverlayBuilder::visit(const SceneObject& o, const Vec2& screen, Rect stage, float alpha,
                           const FontAtlas* font, std::vector<OverlayQuad>& out) {
  if (!o.activeInHierarchy()) {
    return;
  }
  if (const auto* group = o.getComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. At zero the whole subtree is skipped.
    alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0.0f) {
      return;
    }
  }
  // Marks where this object's own quads begin, as the list already holds those of objects visited
  // earlier.
  const std::size_t first = out.size();
  const auto* element = o.getComponent<UIElement>();
  if (element != nullptr) {
    // Done even for a disabled element, whose children are still visited and placed within the
    // pinned stage.
    stage = UiStage::pinned(stage, element->pin);
  }
  if (element != nullptr && element->enabled()) {
    const Rect r = element->fullWindow ? Rect{} : UiStage::place(element->rect, stage);
    const Vec2 min{r.x * screen.x, r.y * screen.y};
    const Vec2 max{(r.x + r.w) * screen.x, (r.y + r.h) * screen.y};
    // Images go in before texts, so a label lies over the pictures of its own object.
    for (const Image* image : o.getComponents<Image>()) {
      if (image->enabled()) {
        addImage(*image, min, max, out);
      }
    }
    if (font != nullptr) {
      for (const Text* text : o.getComponents<Text>()) {
        if (text->enabled()) {
          // Text sizes follow the column's height, so labels keep fitting their controls.
          addText(*text, min, max, stage.h * screen.y, *font, out);
        }
      }
    }
  }
  if (alpha < 1.0f) {
    // This must come before the children are visited: they receive the fade as an argument, and
    // fading their quads here as well would turn 0.5 into 0.25.
    for (std::size_t i = first; i < out.size(); ++i) {
      out[i].color.a *= alpha;
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    visit(*o.child(i), screen, stage, alpha, font, out);
  }
}

void OverlayBuilder::build(Scene& scene, int width, int height, const FontAtlas* font, std::vector<OverlayQuad>& out) {
  const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
  const Rect stage = UiStage::of(screen.x, screen.y);
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    visit(*scene.root(i), screen, stage, 1.0f, font, out);
  }
}

bool OverlayBuilder::hasText(Scene& scene) {
  bool found = false;
  // The walk isn't cut short at the first label; once one is found, the remaining components just
  // skip the cast.
  scene.forEachActive([&](Component& c) { found = found || dynamic_cast<Text*>(&c) != nullptr; });
  return found;
}

}  // namespace engine
