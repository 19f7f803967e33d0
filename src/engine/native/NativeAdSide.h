// What the desktop's activity does in place of the app's native advertising, sharing and ranking
// code: the activity's own methods besides its system services, the native classes beside it, and
// a per-frame tick for what it runs over time (loading delays, countdowns).
#pragma once

#include "engine/native/NativeClass.h"
#include "engine/native/NativeObject.h"

#include <string_view>

namespace engine {

class Engine;

/// The activity's methods: "ADSDKInit"(callback proxy), "request"(int placement),
/// "isLoadedAD"(int) -> bool, "ShowAD"(int), "addBanner"(object), "removeBanner"(),
/// "showRanking"(), "showAchievement"(), "showVibratorNoDelay"(long). The proxy receives
/// "onAdLoadWithPos"(object, int), "onAdRewarded"(int), "onAdDontRewarded"(int),
/// "onAdFail"(text), "onAdDataFinish"(object), "onAdClicked"(object).
class NativeAdSide {
 public:
  virtual ~NativeAdSide() = default;
  /// Handles one activity method; answers its result (nothing for an unknown method).
  virtual NativeValue call(std::string_view method, const NativeArgs& args) = 0;
  /// A native class beside the activity (the share classes), or nullptr.
  virtual NativeClassPtr findClass(std::string_view name) = 0;
  /// Once a frame, after the components' updates, on the main thread.
  virtual void tick(Engine& /*engine*/) {}
};

}  // namespace engine
