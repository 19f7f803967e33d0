// The haptics gate.
#include "effects/VibrateUtil.h"

#include "effects/VibrateAndroid.h"
#include "engine/core/Engine.h"

#include <memory>

VibrateUtil& VibrateUtil::of(engine::Engine& engine) {
  if (VibrateUtil* existing = engine.system<VibrateUtil>()) {
    return *existing;
  }
  return engine.addSystem(std::make_unique<VibrateUtil>());
}

bool VibrateUtil::IsCan(engine::Engine& engine, int i) {
  // The game always runs on a device here (window or headless); there is no authoring
  // environment to keep quiet.
  VibrateUtil& gate = of(engine);
  if (!gate.vibrateOn) {
    return false;
  }
  const float now = engine.time().time();
  float& last = gate._time[static_cast<std::size_t>(i)];
  if (now - last < _interval) {
    return false;
  }
  last = now;
  return true;
}

void VibrateUtil::Show(engine::Engine& engine, int arr, int arr2) {
  if (IsCan(engine, 0)) {
    VibrateAndroid::AndroidVibrate(engine, std::int64_t{arr}, arr2);
  }
}

void VibrateUtil::Show(engine::Engine& engine, std::span<const std::int64_t> arr1, std::span<const int> arr2) {
  if (IsCan(engine, 1)) {
    VibrateAndroid::AndroidVibrate(engine, arr1, arr2, -1);
  }
}
