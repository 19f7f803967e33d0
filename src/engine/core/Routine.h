// Delayed routines: a list of steps (waits and calls) that a component runs over several frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

using RoutineId = std::uint64_t;

/// Built step by step, e.g. `Routine().waitRealtime(0.5f).then([this] { Fire(); })`.
/// Waits measured in real time run on while the game's time is scaled or paused (in the headless
/// run real time is game time). A routine never runs a step within the call that starts it.
class Routine {
 public:
  enum class Kind { WaitRealtime, WaitGameTime, WaitFrames, Call, Poll };
  struct Step {
    Kind kind = Kind::Call;
    double seconds = 0.0;
    int frames = 0;
    std::function<void()> call;
    std::function<bool()> poll;  ///< Called every frame until it answers true.
  };

  Routine& waitRealtime(double seconds) { return add({Kind::WaitRealtime, seconds, 0, {}, {}}); }
  Routine& waitSeconds(double seconds) { return add({Kind::WaitGameTime, seconds, 0, {}, {}}); }
  Routine& waitFrames(int frames) { return add({Kind::WaitFrames, 0.0, frames, {}, {}}); }
  Routine& then(std::function<void()> call) { return add({Kind::Call, 0.0, 0, std::move(call), {}}); }
  /// Calls `poll` once a frame, from the frame the routine reaches this step, until it answers
  /// true.
  Routine& until(std::function<bool()> poll) { return add({Kind::Poll, 0.0, 0, {}, std::move(poll)}); }

  const std::vector<Step>& steps() const { return m_steps; }

 private:
  Routine& add(Step s) {
    m_steps.push_back(std::move(s));
    return *this;
  }
  std::vector<Step> m_steps;
};

}  // namespace engine
