// The heads-up display. (Operations the game flow calls; the display itself is being built.)
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class UISettingView : public engine::ComponentOf<UISettingView> {
 public:
  virtual void UpdateUI(float progress, int scores) {
    (void)progress;
    (void)scores;
  }
  virtual void ShowFireBar(bool show, const engine::Color& color) {
    (void)show;
    (void)color;
  }
  virtual void ShowWarningFire(bool show) { (void)show; }
  virtual void UpdateFireBar(float progress) { (void)progress; }
};
