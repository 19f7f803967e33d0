// The ad library's reports: debug lines, load flags and the reward handlers.
#include "services/RequestCallback.h"

#include "engine/core/Engine.h"
#include "engine/native/NativeBridge.h"
#include "services/ADVideoID.h"
#include "services/SDKUtil.h"

namespace {

// Sorts the ad library's reports by method name: some are only logged, a load sets a flag on
// SDKUtil, and a reward or its refusal is passed to the handler set for it. Arguments are read
// through helpers that tolerate missing ones. Every report is answered with an empty value, and an
// unknown name does nothing.
template <class T>
const T* arg(const engine::NativeArgs& args, std::size_t i) {
  // Null both when the list is too short and when the argument holds another type, so callers need
  // one check.
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

std::string describe(const engine::NativeArgs& args, std::size_t i) {
  return i < args.size() ? engine::NativeBridge::traceValue(args[i]).dump() : "null";
}

void debug(const std::string& line) {
  // Without a running engine the line is dropped.
  if (engine::Engine* e = engine::Engine::current()) {
    e->log().debug("{}", line);
  }
}

}  // namespace

engine::NativeValue RequestCallback::call(std::string_view method, const engine::NativeArgs& args) {
  if (method == "onAdDataFinish" || method == "onAdClicked") {
    debug(std::string(method) + ": " + describe(args, 0));
  } else if (method == "onAdFail") {
    const auto* error = arg<std::string>(args, 0);
    debug("onAdFail: " + (error != nullptr ? *error : std::string()));
  } else if (method == "onAdLoadWithPos") {
    // The placement is the second argument here, but the first in onAdRewarded.
    const auto* adpos = arg<std::int32_t>(args, 1);
    // A missing id becomes 0, which is ADVideoID::None and matches no flag below.
    const int id = adpos != nullptr ? *adpos : 0;
    SDKUtil& sdk = SDKUtil::Instance();
    // Only these three placements have a flag; a load of Death (22), for example, is just logged.
    if (id == toId(ADVideoID::OfflineCoin)) {
      sdk.OfflineIsLoad = true;
      debug(std::string("OfflineIsLoad = ") + (sdk.OfflineIsLoad ? "True" : "False"));
    } else if (id == toId(ADVideoID::EnterOther)) {
      sdk.EnterIsLoad = true;
      debug(std::string("EnterIsLoad = ") + (sdk.EnterIsLoad ? "True" : "False"));
    } else if (id == toId(ADVideoID::Banner)) {
      sdk.BannerIsLoad = true;
      debug(std::string("BannerIsLoad = ") + (sdk.BannerIsLoad ? "True" : "False"));
    }
    debug("onAdLoadWithPos: " + describe(args, 0) + " adpos=" + std::to_string(id));
  } else if (method == "onAdRewarded") {
    const auto* adpos = arg<std::int32_t>(args, 0);
    const int id = adpos != nullptr ? *adpos : 0;
    debug("onAdRewarded: adpos=" + std::to_string(id));
    // The handler is optional; without one the reward is only logged.
    if (OnAdRewarded) {
      OnAdRewarded(id);
    }
  } else if (method == "onAdDontRewarded") {
    const auto* reason = arg<std::int32_t>(args, 0);
    // A missing reason is passed on as 0.
    const int value = reason != nullptr ? *reason : 0;
    debug("onAdDontRewarded: reason=" + std::to_string(value));
    if (OnAdDontRewarded) {
      OnAdDontRewarded(value);
    }
  }
  return {};
}
