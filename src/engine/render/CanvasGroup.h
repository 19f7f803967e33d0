// Fades a part of the interface as a whole: every image and label on the group's object and below
// it is drawn with its alpha times the group's (and times every enclosing group's). Drawing only:
// a faded control still takes presses.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  /// 0 (unseen) to 1 (as drawn).
  float alpha = 1.0f;
};

}  // namespace engine
