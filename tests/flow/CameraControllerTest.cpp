// Screen measurements and the tall-screen field of view, in both orientations.
#include "flow/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

/// The field of view a camera authored at 60 degrees ends with on a width x height screen.
float fieldOfViewOn(int width, int height) {
  engine::Engine e;
  // The size must be set before the controller is added: no frame is run here, so the result read
  // below is already settled by addComponent. The camera and its authored angle must be in place
  // by then too.
  e.graphics().setScreenSize(width, height);
  auto& o = e.scene().create("Main Camera");
  auto& camera = o.addComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  o.addComponent<CameraController>();
  return camera.fieldOfView;
}

TEST(CameraController, TallScreensGetTheWiderViewAndOthersKeepTheAuthoredOne) {
  struct Case {
    int width;
    int height;
    float fov;
  };
  // The ratio is the short side over the long one, and the limit belongs to the wider view: 550 /
  // 1000 gets 69 degrees, 551 / 1000 keeps 60.
  const Case cases[] = {
      {720, 1280, 60.0f},   // 9:16, above 0.55
      {1080, 1920, 60.0f},  // 9:16
      {1080, 2160, 69.0f},  // 1:2
      {1080, 2340, 69.0f},  // about 0.46
      {550, 1000, 69.0f},   // exactly 0.55
      {551, 1000, 60.0f},   // just above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(fieldOfViewOn(c.width, c.height), c.fov);
    EXPECT_EQ(fieldOfViewOn(c.height, c.width), c.fov) << "landscape gives the same";
  }
}

TEST(CameraController, RecognisesTheThreePhoneSizesInEitherOrientation) {
  struct Case {
    int width;
    int height;
    bool x;
    bool xr;
    bool xsMax;
  };
  // Both sides must match: the last row pairs the first row's width with the third row's height
  // and is none of the three.
  const Case cases[] = {
      {1125, 2436, true, false, false},
      {828, 1792, false, true, false},
      {1242, 2688, false, false, true},
      {1080, 2340, false, false, false},
      {1125, 2688, false, false, false},
  };
  for (const Case& c : cases) {
    for (bool landscape : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (landscape ? " landscape" : ""));
      // The measurements are static and take no engine, so they have to find the one made here; no
      // controller is added.
      engine::Engine e;
      e.graphics().setScreenSize(landscape ? c.height : c.width, landscape ? c.width : c.height);
      // Width means the short side even in landscape: a 2436 x 1125 screen still reports 1125 and
      // 2436.
      EXPECT_EQ(CameraController::ScreenWidth(), c.width);
      EXPECT_EQ(CameraController::ScreenHeight(), c.height);
      EXPECT_LE(CameraController::ScreenRatio(), 1.0f);
      EXPECT_EQ(CameraController::isIPhoneX(), c.x);
      EXPECT_EQ(CameraController::isIPhoneXR(), c.xr);
      EXPECT_EQ(CameraController::isIPhoneXSMax(), c.xsMax);
      EXPECT_EQ(CameraController::isIPhoneXSeries(), c.x || c.xr || c.xsMax);
    }
  }
}

TEST(CameraController, WithoutACameraOnItsObjectChangesNothing) {
  engine::Engine e;
  e.graphics().setScreenSize(1080, 2340);
  auto& other = e.scene().create("Other").addComponent<engine::Camera>();
  e.scene().create("Holder").addComponent<CameraController>();
  // The screen's ratio is about 0.46, so a controller that reached for a camera on another object
  // would have made this 69. The 60 is the camera's default, as the test sets none.
  EXPECT_EQ(other.fieldOfView, 60.0f);
}

}  // namespace
