// The interface hub: shows and hides the screens. (Operations the game flow calls; the hub
// itself is being built.)
#pragma once

#include "engine/Component.h"

#include <string>

class UISettingView;
class UISelectView;

class UIController : public engine::ComponentOf<UIController> {
 public:
  UIController() { _instance = this; }
  UIController(const UIController& o)
      : ComponentOf(o), MUiSettingView(o.MUiSettingView), MUISelectView(o.MUISelectView) {
    _instance = this;
  }
  ~UIController() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }
  static UIController* Instance() { return _instance; }

  /// The heads-up display and the ball-selection screen; set by the scene author.
  UISettingView* MUiSettingView = nullptr;
  UISelectView* MUISelectView = nullptr;

  virtual void ShowGameOver(bool canContinue, int scores) {
    (void)canContinue;
    (void)scores;
  }
  virtual void ShowWin(int level) { (void)level; }
  virtual void ShowMainMenu(bool show) { (void)show; }
  /// A diagnostic line for the engine log and the on-screen debug label.
  virtual void DebugOut(const std::string& str);

 private:
  static inline UIController* _instance = nullptr;
};
