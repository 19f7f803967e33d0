// The level-complete screen: names the finished level and, from level 5 on, offers a share.
#pragma once

#include "ui/UIFramework.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Text;
}

class UIGameWinView : public engine::ComponentOf<UIGameWinView, UIFramework> {
 public:
  /// The share is offered from this level on.
  static constexpr int kShareFromLevel = 5;

  engine::Text* m_txtComplete = nullptr;  ///< Two-line title naming the level.
  engine::SceneObject* Share = nullptr;   ///< The share control.
  /// The win's own burst, played as the screen opens: confetti thrown up in front of the camera.
  std::vector<engine::ParticleSystem*> m_burst;

  using UIFramework::Show;
  void Show(int level);
  void onClickInstagram();

  void remapReferences(const engine::CloneMap& map) override;
};
