// The native side on the desktop: an activity whose vibrator service rumbles the first connected
// gamepad, and the vibration effect class that the newer vibrator calls take.
//
// Classes: "android.os.VibrationEffect" (static createOneShot(long, int), createWaveform(long[], int)
// and createWaveform(long[], int[], int)). Activity: getSystemService("vibrator") answers the
// vibrator, with vibrate(long), vibrate(long[], int), vibrate(VibrationEffect) and cancel().
#pragma once

#include "engine/GamepadRumble.h"
#include "engine/NativeBridge.h"

#include <memory>
#include <string>

namespace engine {

class DesktopBridge final : public NativeBridge {
 public:
  /// A description without "API-" and a number: the game reads it as the newer vibrator API.
  static constexpr const char* kDescription = "Linux desktop";

  explicit DesktopBridge(std::string osDescription = kDescription);

  NativeClassPtr findClass(std::string_view name) override;
  NativeObjectPtr currentActivity() override { return m_activity; }
  std::string osDescription() const override { return m_description; }

 private:
  std::string m_description;
  std::shared_ptr<GamepadRumble> m_rumble;
  NativeObjectPtr m_activity;
  NativeClassPtr m_vibrationEffect;
};

}  // namespace engine
