// The desktop's activity, vibrator and vibration effects, over gamepad rumble.
#include "engine/native/DesktopBridge.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

namespace {

// Answers Android's vibration calls with gamepad rumble. The activity hands out one vibrator,
// whose vibrate takes a duration, a pattern or an effect made earlier by the effect class, and
// reduces each to one strength and one length for the GamepadRumble it shares with the bridge.
// Activity methods other than getSystemService go to the ad side when there is one, as do lookups
// of other classes and the tick in lateFrame().
constexpr std::string_view kVibrationEffect = "android.os.VibrationEffect";
/// Amplitude -1 asks for the device's default strength.
constexpr int kDefaultAmplitude = -1;

// Null stands for both a missing argument and one of another type. Nothing is converted, so an
// int32 does not pass where an int64 is asked for.
template <class T>
const T* arg(const NativeArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

// 128 gives about 0.5; a negative amplitude other than the default gives 0.
float strengthOf(int amplitude) {
  return amplitude == kDefaultAmplitude ? 1.0f : std::clamp(static_cast<float>(amplitude) / 255.0f, 0.0f, 1.0f);
}

// Clamped before the cast, or a negative length would wrap to a huge unsigned one; the longest
// rumble is 60 seconds.
std::uint32_t millis(std::int64_t ms) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(ms, 0, 60000)); }

/// A made vibration: how long and how strong the gamepad rumbles for it.
class DesktopVibrationEffect final : public NativeObject {
 public:
  DesktopVibrationEffect(float strength, std::uint32_t ms) : m_strength(strength), m_ms(ms) {}
  std::string_view className() const override { return kVibrationEffect; }
  NativeValue call(std::string_view, const NativeArgs&) override { return {}; }
  float strength() const { return m_strength; }
  std::uint32_t milliseconds() const { return m_ms; }

 private:
  float m_strength;
  std::uint32_t m_ms;
};

class VibrationEffectClass final : public NativeClass {
 public:
  std::string_view name() const override { return kVibrationEffect; }
  NativeValue getStatic(std::string_view field) override {
    if (field == "DEFAULT_AMPLITUDE") {
      // Typed as int32 because createOneShot reads its amplitude as one.
      return std::int32_t{kDefaultAmplitude};
    }
    return {};
  }
  NativeValue callStatic(std::string_view method, const NativeArgs& args) override {
    if (method == "createOneShot") {
      const auto* ms = arg<std::int64_t>(args, 0);
      const auto* amp = arg<std::int32_t>(args, 1);
      if (ms != nullptr && amp != nullptr) {
        return NativeObjectPtr(std::make_shared<DesktopVibrationEffect>(strengthOf(*amp), millis(*ms)));
      }
    } else if (method == "createWaveform") {
      const auto* timings = arg<std::vector<std::int64_t>>(args, 0);
      if (timings == nullptr) {
        return {};
      }
      // Null in the two-argument form, where this place holds an int.
      const auto* amps = arg<std::vector<std::int32_t>>(args, 1);
      // A rumble has no steps: it lasts as long as the pattern's buzzing parts, at their
      // strongest. Without amplitudes the pattern alternates off and on, starting off.
      std::int64_t on = 0;
      float strength = 0.0f;
      for (std::size_t i = 0; i < timings->size(); ++i) {
        // Steps past the end of a shorter amplitude list are silent. Timings {0, 100, 50, 200}
        // without amplitudes give 100 + 200 = 300 ms at full strength.
        const bool buzzing = amps != nullptr ? (i < amps->size() && (*amps)[i] != 0) : (i % 2 == 1);
        if (buzzing) {
          on += (*timings)[i];
          strength = std::max(strength, amps != nullptr ? strengthOf((*amps)[i]) : 1.0f);
        }
      }
      return NativeObjectPtr(std::make_shared<DesktopVibrationEffect>(strength, millis(on)));
    }
    return {};
  }
};

class DesktopVibrator final : public NativeObject {
 public:
  explicit DesktopVibrator(std::shared_ptr<GamepadRumble> rumble) : m_rumble(std::move(rumble)) {}
  std::string_view className() const override { return "android.os.Vibrator"; }
  NativeValue call(std::string_view method, const NativeArgs& args) override {
    // Answered without asking whether a gamepad is connected.
    if (method == "hasVibrator" || method == "hasAmplitudeControl") {
      return true;
    }
    if (method == "cancel") {
      m_rumble->rumble(0.0f, 0);
    } else if (method == "vibrate") {
      // The type of the first argument picks the overload; a repeat index after a pattern is not
      // read.
      if (const auto* ms = arg<std::int64_t>(args, 0)) {
        m_rumble->rumble(1.0f, millis(*ms));
      } else if (const auto* pattern = arg<std::vector<std::int64_t>>(args, 0)) {
        std::int64_t on = 0;
        // Odd entries are the buzzing ones, since a pattern begins with a pause.
        for (std::size_t i = 1; i < pattern->size(); i += 2) {
          on += (*pattern)[i];
        }
        m_rumble->rumble(1.0f, millis(on));
      } else if (auto effect = std::dynamic_pointer_cast<DesktopVibrationEffect>(asObject(args.empty() ? NativeValue{} : args[0]))) {
        m_rumble->rumble(effect->strength(), effect->milliseconds());
      }
    }
    return {};
  }

 private:
  std::shared_ptr<GamepadRumble> m_rumble;
};

class DesktopActivity final : public NativeObject {
 public:
  DesktopActivity(std::shared_ptr<GamepadRumble> rumble, std::shared_ptr<NativeAdSide> ads)
      : m_vibrator(std::make_shared<DesktopVibrator>(std::move(rumble))), m_ads(std::move(ads)) {}
  std::string_view className() const override { return "android.app.Activity"; }
  NativeValue call(std::string_view method, const NativeArgs& args) override {
    const auto* service = arg<std::string>(args, 0);
    if (method == "getSystemService") {
      return service != nullptr && *service == "vibrator" ? m_vibrator : NativeValue{};
    }
    return m_ads ? m_ads->call(method, args) : NativeValue{};
  }

 private:
  NativeObjectPtr m_vibrator;
  std::shared_ptr<NativeAdSide> m_ads;
};

}  // namespace

// A bridge with an ad side has to be added before the first call, as otherwise the default one
// without ads is added here and kept.
NativeBridge& NativeBridge::of(Engine& engine) {
  if (NativeBridge* existing = engine.system<NativeBridge>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<DesktopBridge>());
}

DesktopBridge::DesktopBridge(std::string osDescription) : DesktopBridge(nullptr, std::move(osDescription)) {}

// The activity is built from m_rumble and m_ads, so the header must declare both before
// m_activity: members are initialised in declaration order.
DesktopBridge::DesktopBridge(std::unique_ptr<NativeAdSide> ads, std::string osDescription)
    : m_description(std::move(osDescription)),
      m_ads(std::move(ads)),
      m_rumble(std::make_shared<GamepadRumble>()),
      m_activity(std::make_shared<DesktopActivity>(m_rumble, m_ads)),
      m_vibrationEffect(std::make_shared<VibrationEffectClass>()) {}

std::unique_ptr<DesktopBridge> DesktopBridge::withoutActivity() {
  auto bridge = std::make_unique<DesktopBridge>();
  bridge->m_activity.reset();
  return bridge;
}

NativeClassPtr DesktopBridge::findClass(std::string_view name) {
  if (name == kVibrationEffect) {
    return m_vibrationEffect;
  }
  // Without an activity the ad side stays out of reach, as in lateFrame().
  return m_ads && m_activity ? m_ads->findClass(name) : nullptr;
}

void DesktopBridge::lateFrame(Engine& engine) {
  if (m_ads && m_activity) {
    m_ads->tick(engine);
  }
}

}  // namespace engine
