// Fades a screen in each time it is shown: the CanvasGroup on its object goes from clear to opaque over a short
// time. The screen takes input from its first frame on; the fade is only how it looks.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class FadeIn : public ComponentOf<FadeIn> {
 public:
  /// Length of the fade, seconds of real time (a paused game still fades its screens in).
  float seconds = 0.2f;

 protected:
  void onEnable() override;
  void update() override;

 private:
  double m_shownAt = 0.0;
};

}  // namespace engine
