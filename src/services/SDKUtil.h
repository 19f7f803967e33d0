// The game's single facade for advertisements and shares: starts the native ad service, asks
// whether a placement is ready, shows placements, starts shares, and turns the activity's reward
// reports into game actions. All native calls go through the AndroidSDK bridge component.
#pragma once

#include "engine/core/Handle.h"
#include "engine/native/NativeObject.h"
#include "services/AndroidSDK.h"
#include "services/RequestCallback.h"
#include "services/ShareType.h"
#include "state/Singleton.h"

#include <cstdint>
#include <memory>
#include <string_view>

class SDKUtil : public Singleton<SDKUtil> {
 public:
  /// The share classes of the native part and their static share methods.
  static constexpr const char* kFacebookShareClass = "com.pellet.plays.drift.tumbleorb.CommonCoreUtil";
  static constexpr const char* kMessengerShareClass = "com.common.core.CommonCoreUtil";
  /// The one text every Facebook share passes.
  static constexpr const char* kFacebookShareText = "hello";

  /// The bridge component, on its own "AndroidSDK" object; set by Init() for the running engine.
  engine::Handle<AndroidSDK> androidSDK;
  /// The callback proxy; made with the facade, it lives as long as the process.
  std::shared_ptr<RequestCallback> mSDKCallbackListener = std::make_shared<RequestCallback>();
  /// Placement 21, 11 or 1 was reported loaded (in this run); no decision reads them.
  bool OfflineIsLoad = false;
  bool EnterIsLoad = false;
  bool BannerIsLoad = false;

  /// Makes the bridge object, hands the proxy to the activity and requests placements 11 and 21.
  void Init();
  void ADRequest(int id);
  void ADShow(int id);
  /// Asks the activity; logs "IsLoadAd++<id>++++True" (or False).
  bool IsADLoaded(int id);
  void RemoveBanner();
  /// A reward for placement 21 or 22 resumes the failed attempt, even when it arrives late.
  void onAdRewarded(int adpos);
  /// A non-reward for placement 22 withdraws the game-over screen's continue offer; any other
  /// value changes nothing.
  void onAdDontRewarded(int adpos);
  /// Records the share's origin, then starts the native Facebook share with "hello".
  void ShareFaceBook(ShareType type);
  /// The native Messenger share with three texts; the pending share origin is left alone.
  void ShareMessenger(std::string_view title, std::string_view context, std::string_view param);
  void CallRanking();
  void CallAchievement();
  void SubmitScore(int score, int level);
  void UnlockAchievement(std::string_view id, std::string_view title);
  void CallShake(std::int64_t shake);
  /// Does nothing: no flow decides what a banner would carry.
  void ShowBanner(const engine::NativeObjectPtr& obj);

 private:
  friend class Singleton<SDKUtil>;
  SDKUtil() = default;

  /// The bridge of the running engine, or nullptr before Init() in this run.
  AndroidSDK* Bridge() const;
  /// Calls static `method` of the native class `className`, traced; skipped when there is none.
  void CallStatic(const char* className, std::string_view method, const engine::NativeArgs& args);
};
