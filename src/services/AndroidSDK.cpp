// Activity calls over the native bridge, traced.
#include "services/AndroidSDK.h"

#include "engine/core/Engine.h"
#include "engine/native/NativeBridge.h"
#include "services/RequestCallback.h"

// Each public method packs its arguments into native values and passes them with a method name to
// Call, the single way to the activity. Init has to store the activity first, since Call gives up
// without one. Only IsADLoaded uses the answer; the other methods drop it.
void AndroidSDK::Init() { currentActivity = engine::NativeBridge::of(engine()).currentActivity(); }

engine::NativeValue AndroidSDK::Call(std::string_view method, const engine::NativeArgs& args) {
  if (!currentActivity) {
    return {};
  }
  // Traced before the call is made, so the line precedes whatever the activity does in response.
  engine().trace().write("native", engine::Json{{"target", kTarget},
                                                {"method", method},
                                                {"args", engine::NativeBridge::traceArgs(args)}});
  return currentActivity->call(method, args);
}

void AndroidSDK::CallADInit(const std::shared_ptr<RequestCallback>& listener) {
  Call("ADSDKInit", {engine::NativeObjectPtr(listener)});
}

void AndroidSDK::ADRequest(int id) {
  // Logged outside Call, so this line appears even when there is no activity to ask.
  engine().log().debug("ads: request for placement {}", id);
  Call("request", {std::int32_t{id}});
}

void AndroidSDK::ADShow(int id) {
  engine().log().debug("ads: show placement {}", id);
  Call("ShowAD", {std::int32_t{id}});
}

bool AndroidSDK::IsADLoaded(int id) {
  const engine::NativeValue answer = Call("isLoadedAD", {std::int32_t{id}});
  // An answer of another type than bool gives a null pointer here and counts as not loaded.
  const bool* loaded = std::get_if<bool>(&answer);
  return loaded != nullptr && *loaded;
}

void AndroidSDK::RemoveBanner() { Call("removeBanner", {}); }

void AndroidSDK::CallRanking() { Call("showRanking", {}); }

void AndroidSDK::CallAchievement() { Call("showAchievement", {}); }

void AndroidSDK::SubmitScore(int score, int level) {
  Call("submitScore", {std::int32_t{score}, std::int32_t{level}});
}

void AndroidSDK::UnlockAchievement(std::string_view id, std::string_view title) {
  // The views are copied into strings, so the arguments own their text.
  Call("unlockAchievement", {std::string(id), std::string(title)});
}

void AndroidSDK::CallShake(std::int64_t shake) { Call("showVibratorNoDelay", {shake}); }

void AndroidSDK::ShowBanner(const engine::NativeObjectPtr& obj) { Call("addBanner", {obj}); }

void AndroidSDK::LoadAdFailToRequest(int id) { Call("request", {std::int32_t{id}}); }
