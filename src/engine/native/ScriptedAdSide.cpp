// Scripted answers and callbacks of the native side.
#include "engine/native/ScriptedAdSide.h"

#include "engine/native/CallbackClass.h"
#include "engine/core/Engine.h"
#include "engine/native/NativeBridge.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// Stands in for the ad and share code with answers set from outside. The game hands over its proxy
// through call(), setLoaded() decides what "isLoadedAD" answers, and callback() turns a method
// name and a text into a proxy call or a scene message. Ids must be whole numbers in text form:
// "12" gives 12, while "12a", an empty text or a number too big for 32 bits gives none.
std::optional<std::int32_t> parseId(std::string_view text) {
  std::int32_t id = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return id;
}

}  // namespace

ScriptedAdSide::ScriptedAdSide(Engine& engine, NativeAdSettings settings)
    : m_engine(engine), m_settings(std::move(settings)) {}

NativeValue ScriptedAdSide::call(std::string_view method, const NativeArgs& args) {
  if (method == "ADSDKInit") {
    // Without an object argument the proxy becomes null, and later callbacks are traced but reach
    // nobody.
    m_proxy = args.empty() ? nullptr : asObject(args[0]);
  } else if (method == "isLoadedAD") {
    // The id must be held as a 32-bit int; a missing argument or another type, even a long,
    // answers false.
    const auto* id = args.empty() ? nullptr : std::get_if<std::int32_t>(&args[0]);
    return id != nullptr && m_loaded.count(*id) > 0;
  }
  // "request", "ShowAD", banners, ranking and achievements: the script says what follows.
  return {};
}

NativeClassPtr ScriptedAdSide::findClass(std::string_view name) {
  const auto& shares = m_settings.shareClasses;
  if (std::find(shares.begin(), shares.end(), name) == shares.end()) {
    return nullptr;
  }
  return std::make_shared<CallbackClass>(std::string(name), [](std::string_view, const NativeArgs&) { return NativeValue{}; });
}

// Replaces the whole set: after {3, 5}, a call with {5} leaves 3 not loaded.
void ScriptedAdSide::setLoaded(const std::vector<int>& placements) { m_loaded = {placements.begin(), placements.end()}; }

bool ScriptedAdSide::callback(std::string_view method, std::string_view argument) {
  if (method == "ShareSuc" || method == "ShareFail") {
    NativeBridge::sendMessage(m_engine, m_settings.shareTarget, method, argument);
    return true;
  }
  if (method == "onAdFail") {
    NativeBridge::deliver(m_engine, m_proxy, method, {std::string(argument)});
    return true;
  }
  // Parsed only after the share and failure cases, whose argument is free text and need not be a
  // number.
  const std::optional<std::int32_t> id = parseId(argument);
  if (!id) {
    return false;
  }
  if (method == "onAdLoadWithPos") {
    NativeBridge::deliver(m_engine, m_proxy, method, {NativeObjectPtr{}, *id});
  } else if (method == "onAdRewarded" || method == "onAdDontRewarded") {
    NativeBridge::deliver(m_engine, m_proxy, method, {*id});
  } else {
    return false;
  }
  return true;
}

}  // namespace engine
