// Vibrator calls over the native bridge, traced.
#include "effects/VibrateAndroid.h"

#include "engine/core/Engine.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kVibrationEffectClass = "android.os.VibrationEffect";

/// The `vibrate` trace line of one call to the native side.
void traceCall(engine::Engine& engine, std::string_view method, const engine::NativeArgs& args) {
  engine.trace().write("vibrate", engine::Json{{"call", method}, {"args", engine::NativeBridge::traceArgs(args)}});
}

// Copies the caller's span into a vector, so the argument list owns its numbers and does not point
// into the caller's memory.
std::vector<std::int64_t> longs(std::span<const std::int64_t> s) { return {s.begin(), s.end()}; }

std::vector<std::int32_t> ints(std::span<const int> s) { return {s.begin(), s.end()}; }

}  // namespace

int VibrateAndroid::ParseApiLevel(std::string_view description) {
  const std::size_t dash = description.find('-');
  if (dash == std::string_view::npos) {
    return kEffectApiLevel;
  }
  // substr() shortens the count at the end of the text, so a trailing hyphen gives an empty field
  // instead of an error. For "API-29 (QKQ1...)" the field is "29 ", which the trimming below turns
  // into "29".
  std::string_view field = description.substr(dash + 1, 3);
  while (!field.empty() && std::isspace(static_cast<unsigned char>(field.front())) != 0) {
    field.remove_prefix(1);
  }
  while (!field.empty() && std::isspace(static_cast<unsigned char>(field.back())) != 0) {
    field.remove_suffix(1);
  }
  if (field.empty()) {
    return kEffectApiLevel;
  }
  int level = 0;
  for (char c : field) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
      return kEffectApiLevel;  // "-" followed by something else than a number
    }
    // For "29" the level goes 0, 2, 29. The field has at most three digits, so 999 is the highest
    // result and the int cannot overflow.
    level = level * 10 + (c - '0');
  }
  return level;
}

VibrateAndroid& VibrateAndroid::of(engine::Engine& engine) {
  if (VibrateAndroid* existing = engine.system<VibrateAndroid>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<VibrateAndroid>());
}

void VibrateAndroid::SetUp(engine::Engine& engine) {
  VibrateAndroid& state = of(engine);
  // A weak pointer that was never set counts as expired too, so the first call gets past this
  // test. Once the activity is gone, everything obtained through it is dropped together below.
  if (!state.CurrentActivity.expired()) {
    return;
  }
  // ParseApiLevel() never returns a negative number, so -1 can mark the level as not yet read.
  state._sdkVersion = -1;
  state.VibrationEffectClass.reset();
  state.VibrationEffect.reset();
  engine::NativeBridge& bridge = engine::NativeBridge::of(engine);
  engine::NativeObjectPtr activity = bridge.currentActivity();
  state.CurrentActivity = activity;
  // Without an activity the vibrator is null, and Call() then only writes its trace line.
  state.AndroidVibrator = activity ? engine::asObject(activity->call("getSystemService", {std::string("vibrator")})) : nullptr;
}

int VibrateAndroid::AndroidSDKVersion(engine::Engine& engine) {
  VibrateAndroid& state = of(engine);
  // Must come before the test below: SetUp() may put _sdkVersion back to -1 when the activity has
  // changed, and the level is then read again.
  SetUp(engine);
  if (state._sdkVersion == -1) {
    state._sdkVersion = ParseApiLevel(engine::NativeBridge::of(engine).osDescription());
  }
  return state._sdkVersion;
}

engine::NativeValue VibrateAndroid::Call(engine::Engine& engine, const engine::NativeObjectPtr& target,
                                         std::string_view method, const engine::NativeArgs& args) {
  // Traced before the null test, so the trace shows the request even when there is no object to
  // receive it.
  traceCall(engine, method, args);
  return target ? target->call(method, args) : engine::NativeValue{};
}

engine::NativeValue VibrateAndroid::CallStatic(engine::Engine& engine, const engine::NativeClassPtr& cls,
                                               std::string_view method, const engine::NativeArgs& args) {
  traceCall(engine, method, args);
  return cls ? cls->callStatic(method, args) : engine::NativeValue{};
}

// Relies on the caller having gone through UsesEffects(), which runs SetUp(); this method does not
// fetch the vibrator itself. One vibration writes two trace lines, the create call and then
// "vibrate".
void VibrateAndroid::VibrateWithEffect(engine::Engine& engine, std::string_view method, const engine::NativeArgs& args) {
  VibrateAndroid& state = of(engine);
  // A failed lookup leaves this null, so the class is looked for again at the next vibration.
  if (!state.VibrationEffectClass) {
    state.VibrationEffectClass = engine::NativeBridge::of(engine).findClass(kVibrationEffectClass);
  }
  state.VibrationEffect = engine::asObject(CallStatic(engine, state.VibrationEffectClass, method, args));
  Call(engine, state.AndroidVibrator, "vibrate", {state.VibrationEffect});
}

void VibrateAndroid::AndroidVibrate(engine::Engine& engine, std::int64_t milliseconds) {
  // This overload has no amplitude to pass on, so it uses the plain duration call at every API
  // level and needs SetUp() but not the level.
  SetUp(engine);
  Call(engine, of(engine).AndroidVibrator, "vibrate", {milliseconds});
}

void VibrateAndroid::AndroidVibrate(engine::Engine& engine, std::int64_t milliseconds, int amplitude) {
  // UsesEffects() reaches SetUp() through AndroidSDKVersion(), so the vibrator has been looked up
  // before either branch uses it.
  if (UsesEffects(engine)) {
    VibrateWithEffect(engine, "createOneShot", {milliseconds, std::int32_t{amplitude}});
  } else {
    Call(engine, of(engine).AndroidVibrator, "vibrate", {milliseconds});
  }
}

void VibrateAndroid::AndroidVibrate(engine::Engine& engine, std::span<const std::int64_t> pattern, int repeat) {
  if (UsesEffects(engine)) {
    VibrateWithEffect(engine, "createWaveform", {longs(pattern), std::int32_t{repeat}});
  } else {
    Call(engine, of(engine).AndroidVibrator, "vibrate", {longs(pattern), std::int32_t{repeat}});
  }
}

void VibrateAndroid::AndroidVibrate(engine::Engine& engine, std::span<const std::int64_t> pattern,
                                    std::span<const int> amplitudes, int repeat) {
  if (UsesEffects(engine)) {
    VibrateWithEffect(engine, "createWaveform", {longs(pattern), ints(amplitudes), std::int32_t{repeat}});
  } else {
    Call(engine, of(engine).AndroidVibrator, "vibrate", {longs(pattern), std::int32_t{repeat}});
  }
}

void VibrateAndroid::AndroidCancelVibrations(engine::Engine& engine) {
  SetUp(engine);
  Call(engine, of(engine).AndroidVibrator, "cancel", {});
}
