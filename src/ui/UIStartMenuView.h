// The start menu over every freshly built level: share, rate and ball-selection buttons and a
// settings panel with the sound and vibration switches.
#pragma once

#include "ui/UIFramework.h"

#include <string>

namespace engine {
class Button;
class Toggle;
}

class UIStartMenuView : public engine::ComponentOf<UIStartMenuView, UIFramework> {
 public:
  /// The game's store-page id; a build setting.
  static constexpr const char* kAppId = "com.quillworks.tumbleorb";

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

  /// The store page of application `appId`.
  static std::string StorePageUrl(const std::string& appId);

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
};
