// The base of every screen shown and hidden as a whole: visible exactly when its object is active.
#pragma once

#include "engine/core/Component.h"

class UIFramework : public engine::ComponentOf<UIFramework> {
 public:
  bool IsVisible() const { return object().activeSelf() && object().activeInHierarchy(); }
  /// Sets the screen's active flag; on showing, calls onShowWnd() (also when already visible).
  void Show(bool visible);
  void Hide() { Show(false); }
  /// Runs on every Show(true); screens that refresh themselves on showing override it.
  virtual void onShowWnd() {}

 protected:
  // Every change of a screen's visibility is a "screen" line in the trace.
  void onEnable() override;
  void onDisable() override;
};
