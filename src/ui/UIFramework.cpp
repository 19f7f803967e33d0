// Showing and hiding a screen.
#include "ui/UIFramework.h"

#include "engine/core/Engine.h"

// Activation leads to the trace lines through onEnable() and onDisable(); onShowWnd() runs after
// the flag is set.
void UIFramework::Show(bool visible) {
  object().setActive(visible);
  if (visible) {
    onShowWnd();
  }
}

void UIFramework::onEnable() {
  engine().trace().write("screen", engine::Json{{"name", object().name()}, {"visible", true}});
}

void UIFramework::onDisable() {
  // An object being destroyed writes no "hidden" line.
  if (!object().destroyed()) {
    engine().trace().write("screen", engine::Json{{"name", object().name()}, {"visible", false}});
  }
}
