// The ball-selection screen's set-up, unlocking and closing.
#include "ui/UISelectBallView.h"

#include "engine/ui/Button.h"
#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "state/GlobalDataCenter.h"

#include <cassert>
#include <string>

// Wires the close button, writes each lock overlay's label from openLevel, then hands over to
// RefreshOpenLevel, which hides the overlays the stored level has reached. Overlays and levels are
// paired by index, so the order of openObj decides which ball each one covers.
void UISelectBallView::start() {
  assert(openObj.size() == openLevel.size() && "The scene must give one lock overlay per ball");
  if (Close != nullptr) {
    Close->addListener([this] { CloseBSelectView(); });
  }
  for (std::size_t i = 0; i < openObj.size() && i < openLevel.size(); ++i) {
    if (openObj[i] == nullptr) {
      continue;
    }
    if (auto* label = openObj[i]->getComponentInChildren<engine::Text>(true)) {
      label->text = "LEVEL\n" + std::to_string(openLevel[i]);
    }
  }
  RefreshOpenLevel();
}

void UISelectBallView::RefreshOpenLevel() {
  const int level = GlobalDataCenter::Instance().level();
  for (std::size_t i = 0; i < openObj.size() && i < openLevel.size(); ++i) {
    // A stored level of 13 passes 0, 6 and 12, so the first three overlays go inactive and the
    // fourth, at 18, stays.
    if (openObj[i] != nullptr && level >= openLevel[i]) {
      openObj[i]->setActive(false);
    }
  }
}

void UISelectBallView::remapReferences(const engine::CloneMap& map) {
  Close = map.map(Close);
  for (auto*& o : openObj) {
    o = map.map(o);
  }
}
