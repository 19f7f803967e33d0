// The native side on the desktop: an activity whose vibrator service rumbles the first connected
// gamepad, and the vibration effect class that the newer vibrator calls take.
//
// The activity also carries an optional ad side (NativeAdSide): house ads, or answers from a script.
// A bridge made without an activity stands for running outside the app: currentActivity() is empty,
// so nothing vibrates, loads or shows.
//
// Classes: "android.os.VibrationEffect" (static createOneShot(long, int), createWaveform(long[], int)
// and createWaveform(long[], int[], int)). Activity: getSystemService("vibrator") answers the
// vibrator, with vibrate(long), vibrate(long[], int), vibrate(VibrationEffect) and cancel().
#pragma once

#include "engine/platform/GamepadRumble.h"
#include "engine/native/NativeAdSide.h"
#include "engine/native/NativeBridge.h"

#include <memory>
#include <string>

namespace engine {

class DesktopBridge final : public NativeBridge {
 public:
  /// A description without "API-" and a number: the game reads it as the newer vibrator API.
  static constexpr const char* kDescription = "Linux desktop";

  explicit DesktopBridge(std::string osDescription = kDescription);
  /// An activity whose ad, share and ranking methods go to `ads` (none of them without one).
  explicit DesktopBridge(std::unique_ptr<NativeAdSide> ads, std::string osDescription = kDescription);
  /// A native side with no activity at all.
  static std::unique_ptr<DesktopBridge> withoutActivity();

  NativeClassPtr findClass(std::string_view name) override;
  NativeObjectPtr currentActivity() override { return m_activity; }
  std::string osDescription() const override { return m_description; }
  void lateFrame(Engine& engine) override;

  /// The ad side, or nullptr.
  NativeAdSide* ads() const { return m_ads.get(); }

 private:
  std::string m_description;
  std::shared_ptr<NativeAdSide> m_ads;
  std::shared_ptr<GamepadRumble> m_rumble;
  NativeObjectPtr m_activity;
  NativeClassPtr m_vibrationEffect;
};

}  // namespace engine
