// Screen measurements and the tall-screen field of view.
#include "flow/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace {
const engine::Graphics& screen() {
  // Every measurement below comes through here, so an engine must be current before any of them is
  // called.
  assert(engine::Engine::current() != nullptr && "CameraController measurements read before an engine runs?");
  return engine::Engine::current()->graphics();
}
}  // namespace

int CameraController::ScreenWidth() { return std::min(screen().screenWidth(), screen().screenHeight()); }

int CameraController::ScreenHeight() { return std::max(screen().screenWidth(), screen().screenHeight()); }

float CameraController::ScreenRatio() {
  // Cast before dividing, since integer division would give 0 for any screen that is not square.
  return static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
}

// Matches exact pixel sizes, in either orientation because the shorter side is compared first.
bool CameraController::isIPhoneX() { return ScreenWidth() == 1125 && ScreenHeight() == 2436; }

bool CameraController::isIPhoneXR() { return ScreenWidth() == 828 && ScreenHeight() == 1792; }

bool CameraController::isIPhoneXSMax() { return ScreenWidth() == 1242 && ScreenHeight() == 2688; }

bool CameraController::isIPhoneXSeries() { return isIPhoneX() || isIPhoneXR() || isIPhoneXSMax(); }

void CameraController::awake() {
  // 1125 x 2436 gives about 0.46 and gets the wider view; 1080 x 1920 gives 0.5625 and keeps its
  // own. The ratio is read only on waking, so a later resize does not change the view.
  if (ScreenRatio() <= kTallRatio) {
    if (auto* camera = getComponent<engine::Camera>()) {
      camera->fieldOfView = kTallFieldOfView;
    }
  }
}
