// Haptics: the game's buzz ids, the gate between buzzes of one kind, the older and newer vibrator
// calls by API level, and the API level read from the operating system's description.
#include "effects/VibrateAndroid.h"
#include "effects/VibrateUtil.h"
#include "engine/native/DesktopBridge.h"
#include "engine/core/Engine.h"
#include "flow/GameController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kApi25 = "Android OS 7.1.1 / API-25 (NMF26X/V9.6.2.0.NCFMIFD)";
constexpr const char* kApi26 = "Android OS 8.0.0 / API-26 (OPR1.170623.032/V10.0.1.0.ODCCNFH)";

/// A headless game controller on a native side with the given description, its `vibrate` trace
/// lines collected, at 1 s of game time (the gate refuses everything in the first 0.045 s).
class Haptics : public ::testing::Test {
 protected:
  explicit Haptics(const char* description = engine::DesktopBridge::kDescription) {
    e.addSystem(std::make_unique<engine::DesktopBridge>(description));
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      if (ev == "vibrate") {
        calls.push_back(fields.dump());
      }
    });
    game = &e.scene().create("GameController").addComponent<GameController>();
    for (int i = 0; i < 10; ++i) {
      e.frame(0.1);
    }
    calls.clear();
  }

  engine::Engine e;
  GameController* game = nullptr;
  std::vector<std::string> calls;
};

struct GapCase {
  double gapSeconds;
  std::size_t buzzes;
};

class HapticsGap : public Haptics, public ::testing::WithParamInterface<GapCase> {};

TEST_P(HapticsGap, SecondBounceBuzzesOnlyWhenFarEnoughFromTheFirst) {
  game->DeathShake(1);
  e.frame(GetParam().gapSeconds);
  game->DeathShake(1);
  // Each accepted bounce makes one effect and vibrates with it (the desktop reads as API 26+).
  EXPECT_EQ(calls.size(), 2 * GetParam().buzzes);
}

INSTANTIATE_TEST_SUITE_P(BounceGaps, HapticsGap, ::testing::Values(GapCase{0.030, 1}, GapCase{0.050, 2}),
                         [](const auto& tc) { return std::to_string(static_cast<int>(tc.param.gapSeconds * 1000.0)) + "ms"; });

TEST_F(Haptics, BounceAndSmashInOneFrameBothBuzz) {
  game->DeathShake(1);
  game->DeathShake(3);
  game->DeathShake(1);  // a second bounce in the same frame is dropped
  game->DeathShake(2);  // and so is a second pattern
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], R"({"call":"createOneShot","args":[18,255]})");
  EXPECT_EQ(calls[2], R"({"call":"createWaveform","args":[[0,23],[0,255],-1]})");
}

TEST_F(Haptics, IdFourAndAboveDoNothingButTurnTheSwitchOn) {
  VibrateUtil::SetIsVibrate(e, false);
  game->DeathShake(4);
  game->DeathShake(99);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(VibrateUtil::IsVibrate(e));
  game->DeathShake(0);  // below 1: the smash pattern
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Haptics, GateIsClosedWhileTheSwitchIsOff) {
  VibrateUtil::SetIsVibrate(e, false);
  VibrateUtil::Show(e, 18, 255);
  EXPECT_TRUE(calls.empty());
  game->DeathShake(1);  // turns it on first
  EXPECT_EQ(calls.size(), 2u);
}

class HapticsApi25 : public Haptics {
 protected:
  HapticsApi25() : Haptics(kApi25) {}
};

class HapticsApi26 : public Haptics {
 protected:
  HapticsApi26() : Haptics(kApi26) {}
};

TEST_F(HapticsApi25, OlderCallsTakeDurationsAndDropAmplitudes) {
  EXPECT_EQ(VibrateAndroid::AndroidSDKVersion(e), 25);
  game->DeathShake(1);
  game->DeathShake(3);
  EXPECT_EQ(calls, (std::vector<std::string>{R"({"call":"vibrate","args":[18]})",
                                             R"({"call":"vibrate","args":[[0,23],-1]})"}));
}

TEST_F(HapticsApi26, NewerCallsMakeAVibrationEffectAndVibrateWithIt) {
  EXPECT_EQ(VibrateAndroid::AndroidSDKVersion(e), 26);
  game->DeathShake(1);
  game->DeathShake(3);
  VibrateAndroid::AndroidCancelVibrations(e);
  EXPECT_EQ(calls, (std::vector<std::string>{
                       R"({"call":"createOneShot","args":[18,255]})",
                       R"({"call":"vibrate","args":["android.os.VibrationEffect"]})",
                       R"({"call":"createWaveform","args":[[0,23],[0,255],-1]})",
                       R"({"call":"vibrate","args":["android.os.VibrationEffect"]})",
                       R"({"call":"cancel","args":[]})",
                   }));
}

TEST(HapticsApiLevel, ReadsTheNumberAfterTheFirstHyphen) {
  struct Case {
    const char* description;
    int level;
  };
  const Case cases[] = {
      {"Android OS 10 / API-29 (QKQ1.190910.002/V12.0.1.0.QFKMIXM)", 29},
      {kApi25, 25},
      {"Android OS 14 / API-34 (UP1A.231005.007)", 34},
      {"API-9", 9},            // fewer than three characters after the hyphen
      {"API- 7 (x)", 7},       // blanks around the digits
      {"API-123", 123},
      // No hyphen followed by a number: the newer API, as on the desktop.
      {engine::DesktopBridge::kDescription, VibrateAndroid::kEffectApiLevel},
      {"", VibrateAndroid::kEffectApiLevel},
      {"Debian GNU/Linux 12-bookworm", VibrateAndroid::kEffectApiLevel},
      {"Ubuntu 22.04-LTS", VibrateAndroid::kEffectApiLevel},
      {"API-", VibrateAndroid::kEffectApiLevel},
      {"API-2x9", VibrateAndroid::kEffectApiLevel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VibrateAndroid::ParseApiLevel(c.description), c.level) << '"' << c.description << '"';
  }
}

TEST(HapticsBridge, DesktopVibrationEffectsAreObjectsOfTheEffectClass) {
  engine::DesktopBridge bridge;
  auto cls = bridge.findClass("android.os.VibrationEffect");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(bridge.findClass("android.os.Nothing"), nullptr);
  auto oneShot = engine::asObject(cls->callStatic("createOneShot", {std::int64_t{18}, std::int32_t{255}}));
  ASSERT_NE(oneShot, nullptr);
  EXPECT_EQ(oneShot->className(), "android.os.VibrationEffect");
  EXPECT_EQ(engine::asObject(cls->callStatic("createOneShot", {std::string("bad")})), nullptr);
  auto vibrator = engine::asObject(bridge.currentActivity()->call("getSystemService", {std::string("vibrator")}));
  ASSERT_NE(vibrator, nullptr);
  // Without a window there is no gamepad: the calls are taken and do nothing.
  vibrator->call("vibrate", {oneShot});
  vibrator->call("cancel", {});
  EXPECT_EQ(engine::asObject(bridge.currentActivity()->call("getSystemService", {std::string("camera")})), nullptr);
}

}  // namespace
