// Runs an operation once after a wait in real time, on the scene's one runner.
#pragma once

#include "engine/core/Component.h"

#include <functional>

class TimerCall : public engine::ComponentOf<TimerCall> {
 public:
  TimerCall() = default;
  TimerCall(const TimerCall& other) : ComponentOf(other) {}
  ~TimerCall() override;

  /// Schedules `method` once after `waitSeconds` of real time. Nothing is scheduled when `method`
  /// is empty, the wait is negative or no runner exists. Never runs within this call.
  static void RunLater(std::function<void()> method, float waitSeconds);

  /// The runner: the last TimerCall created, until it is destroyed.
  static TimerCall* Instance() { return _instance; }

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  static inline TimerCall* _instance = nullptr;
};
