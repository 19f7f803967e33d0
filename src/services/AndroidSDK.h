// The bridge component to the native activity: calls its advertisement, share, ranking and
// achievement methods by name. Every call writes a `native` trace line {"target": "currentActivity",
// "method", "args"}; without an activity every call is skipped and nothing is written.
#pragma once

#include "engine/core/Component.h"
#include "engine/native/NativeObject.h"

#include <cstdint>
#include <string_view>

class RequestCallback;

class AndroidSDK : public engine::ComponentOf<AndroidSDK> {
 public:
  /// How activity calls name their target in the trace.
  static constexpr const char* kTarget = "currentActivity";

  /// The activity; empty until Init() and where the game runs without one.
  engine::NativeObjectPtr currentActivity;

  /// Reads the activity from the engine's native bridge.
  void Init();

  /// "ADSDKInit": from then on the activity reports ad events to `listener`.
  void CallADInit(const std::shared_ptr<RequestCallback>& listener);
  /// "request": starts loading placement `id`.
  void ADRequest(int id);
  /// "ShowAD": shows placement `id`; a rewarded one reports its outcome to the proxy later.
  void ADShow(int id);
  /// "isLoadedAD": placement `id` can be shown now; false without an activity.
  bool IsADLoaded(int id);
  void RemoveBanner();
  void CallRanking();
  void CallAchievement();
  /// "submitScore" with the score of a finished run and the level it ended on: the activity's
  /// ranking keeps the best.
  void SubmitScore(int score, int level);
  /// "unlockAchievement" with the award's id and its title as the player reads it.
  void UnlockAchievement(std::string_view id, std::string_view title);
  /// "showVibratorNoDelay" with the duration in milliseconds; no flow of the game calls it.
  void CallShake(std::int64_t shake);
  /// "addBanner" with `obj`; no flow of the game calls it.
  void ShowBanner(const engine::NativeObjectPtr& obj);
  /// "request" without the log line; no flow of the game calls it.
  void LoadAdFailToRequest(int id);

 private:
  engine::NativeValue Call(std::string_view method, const engine::NativeArgs& args);
};
