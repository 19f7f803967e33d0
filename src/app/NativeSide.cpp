// The three native sides and what they know of the app.
#include "app/NativeSide.h"

#include "engine/native/DesktopBridge.h"
#include "engine/core/Engine.h"
#include "engine/native/HouseAdSide.h"
#include "engine/native/ScriptedAdSide.h"
#include "scene/ServicesAuthor.h"
#include "services/ADVideoID.h"
#include "services/SDKUtil.h"

namespace app {

// Builds the app's settings for the native ad sides and adds the side a run uses to the engine.
// The placements, share classes and texts are gathered in one place, so the scripted and the
// desktop side start from the same values. The mode then decides which side is wrapped in a bridge
// and handed to the engine as a system; with no activity, the settings are not used.
engine::NativeAdSettings NativeSide::settings(const std::filesystem::path& dataDir) {
  using Kind = engine::AdPlacementKind;
  engine::NativeAdSettings s;
  s.placements = {{toId(ADVideoID::Banner), Kind::Banner},        {toId(ADVideoID::EnterOther), Kind::Interstitial},
                  {toId(ADVideoID::OfflineCoin), Kind::Rewarded}, {toId(ADVideoID::Death), Kind::Rewarded},
                  {toId(ADVideoID::EndCoin), Kind::Rewarded},     {toId(ADVideoID::WeaponLvMax), Kind::Rewarded}};
  s.shareClasses = {SDKUtil::kFacebookShareClass, SDKUtil::kMessengerShareClass};
  s.shareTarget = ServicesAuthor::kShareCallbackObject;
  s.shareText = "Tumble Orb: hold to smash down a spinning column, one finger, no walls.";
  // With an empty data dir both paths stay unset, rather than becoming bare file names in the
  // working directory.
  if (!dataDir.empty()) {
    s.boardFile = dataDir / kBoardFile;
    s.recordsFile = dataDir / kRecordsFile;
  }
  return s;
}

engine::ScriptedAdSide* NativeSide::install(engine::Engine& engine, AdsMode mode) {
  const engine::NativeAdSettings s = settings(engine.config().dataDir);
  switch (mode) {
    case AdsMode::None:
      engine.addSystem(engine::DesktopBridge::withoutActivity());
      return nullptr;
    case AdsMode::Scripted: {
      auto side = std::make_unique<engine::ScriptedAdSide>(engine, s);
      // The pointer is taken before `side` is moved into the bridge, since `side` is null
      // afterwards. The caller gets it without ownership.
      engine::ScriptedAdSide* scripted = side.get();
      engine.addSystem(std::make_unique<engine::DesktopBridge>(std::move(side)));
      return scripted;
    }
    case AdsMode::Desktop:
      engine.addSystem(std::make_unique<engine::DesktopBridge>(std::make_unique<engine::HouseAdSide>(engine, s)));
      return nullptr;
  }
  return nullptr;
}

}  // namespace app
