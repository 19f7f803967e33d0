// The interface hub's diagnostics.
#include "ui/UIController.h"

#include "engine/Engine.h"

void UIController::DebugOut(const std::string& str) {
  engine().log().info("{}", str);
  engine().trace().write("debug", engine::Json{{"text", str}});
}
