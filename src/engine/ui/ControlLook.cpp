// The look of a button or a switch, from its state.
#include "engine/ui/ControlLook.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace engine {

void ControlLook::refresh() {
  Image* image = object().getComponent<Image>();
  if (image == nullptr) {
    return;
  }
  if (const auto* toggle = object().getComponent<Toggle>()) {
    image->drawnVariant = variant(toggle->visualState(), toggle->isOn());
  } else if (const auto* button = object().getComponent<Button>()) {
    image->drawnVariant = variant(button->visualState(), false);
  }
}

}  // namespace engine
