// The mark's linear fade, one step of 1/255 per frame.
#include "ball/DecalControl.h"

#include "engine/render/MeshRenderer.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kFullAlpha = 255;
/// The mark is removed in the frame its opacity falls below this many steps.
constexpr int kGoneBelow = 2;

}  // namespace

void DecalControl::start() {
  aph = kFullAlpha;
  if (engine::SceneObject* plane = object().find("PROC_PLANE")) {
    if (auto* renderer = plane->getComponent<engine::MeshRenderer>()) {
      _material = &renderer->material();
      _color = _material->color();
    }
  }
  IsFade = true;
}

void DecalControl::update() {
  if (!IsFade) {
    return;
  }
  --aph;
  _color.a = static_cast<float>(aph) / static_cast<float>(kFullAlpha);
  if (aph < kGoneBelow) {
    IsFade = false;
    scene().destroy(object());
  }
  if (_material != nullptr) {
    _material->setColor(_color);
  }
}
