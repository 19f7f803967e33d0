// The start menu over every freshly built level: share, rate and ball-selection buttons and a
// settings panel with the sound and vibration switches.
#pragma once

#include "ui/UIFramework.h"

namespace engine {
class Button;
class Toggle;
}

class UIStartMenuView : public engine::ComponentOf<UIStartMenuView, UIFramework> {
 public:
  engine::SceneObject* m_settings = nullptr;  ///< Panel with the switches; closed on every showing.
  engine::Button* m_btnShare = nullptr;
  engine::Toggle* m_sfxMute = nullptr;        ///< On: sound effects muted.
  engine::Toggle* m_vibroMute = nullptr;      ///< On: no vibration.
  engine::Button* SelectViewBtn = nullptr;

  void onShowWnd() override;
  void onClickMute();
  void onClickVibro();
  void onClickSettings();
  void onClickRateUS();
  void ShareEvent();
  void SelectViewBtnEvent();

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
};
