// Screen measurements and the camera's adjustment to tall, narrow screens: on the scene's camera,
// it widens the field of view when the screen is at most 0.55 times as wide as it is tall.
#pragma once

#include "engine/core/Component.h"

class CameraController : public engine::ComponentOf<CameraController> {
 public:
  /// Screens at most this wide for their height get the wider view.
  static constexpr float kTallRatio = 0.55f;
  /// Vertical field of view on tall screens, degrees.
  static constexpr float kTallFieldOfView = 69.0f;

  // Measurements of the running engine's screen, in pixels, whatever the orientation.
  /// The shorter of the screen's width and height.
  static int ScreenWidth();
  /// The longer of the screen's width and height.
  static int ScreenHeight();
  /// ScreenWidth / ScreenHeight, at most 1.
  static float ScreenRatio();
  static bool isIPhoneX();
  static bool isIPhoneXR();
  static bool isIPhoneXSMax();
  /// Any of the three sizes above.
  static bool isIPhoneXSeries();

 protected:
  /// Widens the camera on this object on tall screens; otherwise its authored view stays.
  void awake() override;
};
