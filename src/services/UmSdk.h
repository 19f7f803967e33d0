// The analytics reporter. (Operations the game calls; the reports themselves are being built.)
#pragma once

#include "state/Singleton.h"

#include <string_view>

class UmSdk : public Singleton<UmSdk> {
 public:
  void Init() {}
  void StartLevel() {}
  void PassLevel() {}
  /// The interstitial opportunity event.
  void GetEnterADS() {}
  void PlayEnterADS() {}
  void VideoPos(std::string_view pos) { (void)pos; }
  void PlayerShare(std::string_view where) { (void)where; }
  void Death(std::string_view how) { (void)how; }
  /// The player rated the game with `stars` (0 to 5) in the rate-us dialog.
  void PlayerComment(int stars) { (void)stars; }
  /// The player closed the rate-us dialog without rating.
  void PlayerNoCommet() {}
};
