// Interface elements made in one call.
#include "engine/ui/UiKit.h"

#include "engine/ui/Button.h"
#include "engine/ui/ControlFace.h"
#include "engine/ui/ControlLook.h"
#include "engine/render/Image.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Text.h"

namespace engine {

SceneObject& UiKit::element(Scene& scene, SceneObject* parent, const char* name, Rect r, bool takesPresses) {
  SceneObject& o = scene.create(name, parent);
  auto& e = o.addComponent<UIElement>();
  e.rect = r;
  e.raycastTarget = takesPresses;
  // Exact comparison: only {0, 0, 1, 1} counts as the whole window, while a width of 0.999 does
  // not.
  e.fullWindow = r.x == 0.0f && r.y == 0.0f && r.w == 1.0f && r.h == 1.0f;
  return o;
}

Image& UiKit::image(Scene& scene, SceneObject* parent, const char* name, Rect r, Color c, bool takesPresses) {
  auto& img = element(scene, parent, name, r, takesPresses).addComponent<Image>();
  img.color = c;
  return img;
}

Text& UiKit::text(Scene& scene, SceneObject& parent, const char* name, Rect r, std::string s, float size, Color c) {
  auto& t = element(scene, &parent, name, r).addComponent<Text>();
  t.text = std::move(s);
  // A share becomes pixels at the reference height: 0.05 gives 0.05 * 960 = 48.
  t.fontSize = size * kReferenceHeight;
  t.color = c;
  return t;
}

Button& UiKit::button(Scene& scene, SceneObject& parent, const char* name, Rect r, std::string label, Color c,
                      Color labelColor) {
  SceneObject& o = element(scene, &parent, name, r, true);
  // The colour goes into the picture, and the Image's own tint is left at its default.
  o.addComponent<Image>().drawn = ControlFace::picture(c);
  auto& b = o.addComponent<Button>();
  o.addComponent<ControlLook>();
  // The label's rectangle is in the same coordinates as the button's, not relative to it. At r.h =
  // 0.1 it is 0.092 tall with text of 0.04, or 38.4 pixels. It takes no presses itself; the
  // button's element does.
  text(scene, o, "Label", {r.x, r.y, r.w, r.h * 0.92f}, std::move(label), r.h * 0.4f, labelColor);
  return b;
}

}  // namespace engine
