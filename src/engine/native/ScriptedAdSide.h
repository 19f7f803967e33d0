// The headless native side for tests, bots and replays: placements answer "loaded" as the script
// says, shows and shares only happen (the caller's `native` trace lines record them), and the
// script's callbacks reach the game as the ad library's and the share code's would.
#pragma once

#include "engine/native/NativeAdSettings.h"
#include "engine/native/NativeAdSide.h"

#include <set>
#include <vector>

namespace engine {

class ScriptedAdSide final : public NativeAdSide {
 public:
  ScriptedAdSide(Engine& engine, NativeAdSettings settings);

  NativeValue call(std::string_view method, const NativeArgs& args) override;
  NativeClassPtr findClass(std::string_view name) override;

  /// From now on exactly these placements answer "loaded".
  void setLoaded(const std::vector<int>& placements);
  /// Delivers one callback now, on the main thread: "onAdRewarded", "onAdDontRewarded" and
  /// "onAdLoadWithPos" take a placement id, "onAdFail" a text (all to the proxy handed over by
  /// "ADSDKInit"), "ShareSuc" and "ShareFail" go as messages to the share target. Answers false for
  /// a method or argument of no such kind.
  bool callback(std::string_view method, std::string_view argument);

 private:
  Engine& m_engine;
  NativeAdSettings m_settings;
  NativeObjectPtr m_proxy;
  std::set<int> m_loaded;
};

}  // namespace engine
