// The fade of an interface image; a target without an image is left alone.
#include "effects/EFFOpacity.h"

#include "engine/render/Image.h"

EFFOpacity::EFFOpacity(float a, float b, float fxTime, bool _next) : Effect(fxTime, _next), alphaFrom(a), alphaTo(b) {}

void EFFOpacity::setOpacity(float alpha) {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  if (auto* image = go->getComponent<engine::Image>()) {
    image->color.a = alpha;
  }
}

void EFFOpacity::onStart() { setOpacity(alphaFrom); }

void EFFOpacity::Update() { setOpacity(alphaFrom + (alphaTo - alphaFrom) * GetCoeff()); }
