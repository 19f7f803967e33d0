// The analytics reporter: level starts and passes, interstitial and video opportunities, continue
// attempts and successes, shares and the rate-us answer, sent through the engine's analytics client
// with the common parameters (the stored level, and the level progress where an event carries it).
#pragma once

#include "engine/analytics/AnalyticsClient.h"
#include "state/Singleton.h"

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class UmSdk : public Singleton<UmSdk> {
 public:
  /// Highest level whose start and pass are sent as labelled events.
  static constexpr int kLabelledLevels = 20;

  /// Starts the analytics client with the build's app key and channel id.
  void Init();
  /// "Level" labelled Level<n>, up to level 20.
  void StartLevel();
  /// The finished-level report level<n>; then "PassLevel" labelled PassLevel<n>, up to level 20.
  void PassLevel();
  /// The interstitial opportunity: "GetEnterCount".
  void GetEnterADS();
  /// An interstitial about to show: "PlayEnterCount".
  void PlayEnterADS();
  void VideoPos(std::string_view pos);
  /// A continue asked for, by "ADS" or "Share": "Continue" with the level progress.
  void Death(std::string_view pos);
  void ContinueSuccess(std::string_view pos);
  void PlayerShare(std::string_view pos);
  void ShareSuccess(std::string_view pos);
  /// The rate-us answer: "Comment" labelled with the star count.
  void PlayerComment(int _count);
  void PlayerNoCommet();

  /// The common parameters for the stored level: "Level", and "CurLevelPlan" (progress × 100 as
  /// the culture writes numbers, with "%") unless `curPlan` is 0.
  engine::AnalyticsClient::Params SetCommonParam(float curPlan) const;
  engine::AnalyticsClient::Params SetCommonParam1(int lvId, float curPlan) const;
  /// `percent` (a 32-bit float) in the general number format: at most 7 significant digits, no
  /// trailing zeros, with `decimalSeparator`.
  static std::string FormatPercent(float percent, std::string_view decimalSeparator);

 private:
  friend class Singleton<UmSdk>;
  UmSdk() = default;

  /// The level progress shown by the heads-up display's bar; 0 without one.
  static float DisplayedProgress();
  /// `name` with the common parameters and then `key` = `value`.
  void SendWithParams(const char* name, float curPlan, const char* key, std::string_view value);
  /// The running engine's client; nullptr outside a run.
  static engine::AnalyticsClient* Client();
};
