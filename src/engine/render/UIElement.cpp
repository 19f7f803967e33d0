// The interface's column as an element's place in the tree pins it.
#include "engine/render/UIElement.h"

#include "engine/core/SceneObject.h"

namespace engine {

Rect UiStage::of(const SceneObject& o, const Rect& stage) {
  for (const SceneObject* at = &o; at != nullptr; at = at->parent()) {
    if (const auto* e = at->getComponent<UIElement>(); e != nullptr && e->pin != UiPin::Column) {
      return pinned(stage, e->pin);
    }
  }
  return stage;
}

}  // namespace engine
