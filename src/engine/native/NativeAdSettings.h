// What the desktop's ad sides (house ads, scripted answers) need to know of the app they stand in
// for: the kind of each placement, the share classes, where share results go, what a share copies
// and where the local ranking board lives.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class AdPlacementKind { Banner, Interstitial, Rewarded };

struct NativeAdSettings {
  /// The placements the ad library serves, by id; a request for another id never loads.
  std::map<int, AdPlacementKind> placements;
  /// Native classes whose static methods start a share ("startShareFB", "startShareMessenger").
  std::vector<std::string> shareClasses;
  /// The scene object that receives "ShareSuc" and "ShareFail".
  std::string shareTarget;
  /// What a desktop share puts on the clipboard.
  std::string shareText;
  /// The local ranking and achievement board written by hand (JSON, read only); empty for none.
  std::filesystem::path boardFile;
  /// Where the player's best scores and awards are kept (JSON); empty to keep them in memory.
  std::filesystem::path recordsFile;
  /// Real seconds a placement takes to load after a request, and again after it was shown.
  double loadSeconds = 0.5;
  /// Real seconds a rewarded video runs before its reward is earned.
  double videoSeconds = 5.0;
};

}  // namespace engine
