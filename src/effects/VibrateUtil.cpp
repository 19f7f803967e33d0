// The haptics gate.
#include "effects/VibrateUtil.h"

#include "effects/VibrateAndroid.h"
#include "engine/core/Engine.h"

bool VibrateUtil::IsCan(engine::Engine& engine, int i) {
  // The game always runs on a device here (window or headless); there is no authoring
  // environment to keep quiet.
  if (!vibrateOn) {
    return false;
  }
  const float now = engine.time().time();
  float& last = _time[static_cast<std::size_t>(i)];
  if (now < last) {
    last = 0.0f;  // the clock went back: a new run in this process starts the gate afresh
  }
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
