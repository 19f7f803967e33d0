// The count on a text label; a target without a label is left alone.
#include "effects/EFFScore.h"

#include "engine/render/Text.h"

#include <string>

EFFScore::EFFScore(int from, int to, float time) : Effect(time, true), _from(from), _to(to) {}

void EFFScore::Update() {
  engine::SceneObject* go = GetTargetObj();
  if (go == nullptr) {
    return;
  }
  if (auto* label = go->getComponent<engine::Text>()) {
    // The fraction is dropped toward zero, so the count never passes its end value.
    const float span = static_cast<float>(_to) - static_cast<float>(_from);
    const int value = _from + static_cast<int>(GetCoeff() * span);
    label->text = std::to_string(value);
  }
}
