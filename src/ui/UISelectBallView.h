// The ball-selection screen: twelve balls, ball i available from level 6 x i; a locked ball is
// covered by an overlay naming the level it needs.
#pragma once

#include "ui/UIFramework.h"

#include <array>
#include <vector>

namespace engine {
class Button;
}

class UISelectBallView : public engine::ComponentOf<UISelectBallView, UIFramework> {
 public:
  static constexpr int kBalls = 12;
  /// Levels between one ball becoming available and the next.
  static constexpr int kLevelsPerBall = 6;

  /// Level at which each ball becomes available, in ball order: 0, 6, 12, ... 66.
  const std::array<int, kBalls> openLevel = [] {
    std::array<int, kBalls> levels{};
    for (int i = 0; i < kBalls; ++i) {
      levels[static_cast<std::size_t>(i)] = kLevelsPerBall * i;
    }
    return levels;
  }();

  // -- Set by the scene author.
  engine::Button* Close = nullptr;
  /// One lock overlay per ball, in ball order, exactly kBalls; each holds a text label.
  std::vector<engine::SceneObject*> openObj;

  /// Uncovers the balls the stored level has reached; never covers one again.
  virtual void RefreshOpenLevel();
  void CloseBSelectView() { Show(false); }

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
};
