// The ball-selection screen. (Operation the game flow calls; the screen itself is being built.)
#pragma once

#include "engine/Component.h"

class UISelectView : public engine::ComponentOf<UISelectView> {
 public:
  /// Refreshes which balls are unlocked.
  virtual void RefreshOpenLevel() {}
};
