// A screen's fade-in.
#include "engine/ui/FadeIn.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/CanvasGroup.h"

#include <algorithm>

namespace engine {

// Enabling restarts the fade from the current realtime; each update then derives the CanvasGroup's
// alpha from the time elapsed since.
void FadeIn::onEnable() {
  m_shownAt = engine().time().realtime();
  if (CanvasGroup* group = object().getComponent<CanvasGroup>()) {
    group->alpha = seconds > 0.0f ? 0.0f : 1.0f;
  }
}

void FadeIn::update() {
  if (CanvasGroup* group = object().getComponent<CanvasGroup>()) {
    // With seconds at 0.5, an elapsed 0.2 gives alpha 0.4; zero or negative seconds avoids the
    // division and means fully opaque.
    const double t = seconds > 0.0f ? (engine().time().realtime() - m_shownAt) / static_cast<double>(seconds) : 1.0;
    group->alpha = static_cast<float>(std::clamp(t, 0.0, 1.0));
  }
}

}  // namespace engine
