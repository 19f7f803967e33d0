// Delayed calls on a routine of the runner; dropped with the runner's object.
#include "flow/TimerCall.h"

TimerCall::~TimerCall() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void TimerCall::awake() { _instance = this; }

void TimerCall::onDestroy() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void TimerCall::RunLater(std::function<void()> method, float waitSeconds) {
  if (!method || waitSeconds < 0.0f || _instance == nullptr) {
    return;
  }
  _instance->startRoutine(
      engine::Routine().waitRealtime(static_cast<double>(waitSeconds)).then(std::move(method)));
}
