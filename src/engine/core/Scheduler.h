// Delayed and repeating calls of components' operations by name, and delayed routines.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class Time;

class Scheduler {
 public:
  void invoke(Component& target, std::string name, double due, double repeat,
              std::function<void(Component&)> fn);
  void cancel(const Component& target, std::string_view name);
  bool isInvoking(const Component& target, std::string_view name) const;

  RoutineId start(Component& runner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component& runner);
  /// Drops the routines whose runner is no longer on an object active in the hierarchy.
  void dropInactive();
  std::size_t pendingRoutines() const { return m_routines.size(); }

  /// Runs the calls and routine steps that are due, in the order their waits end.
  void run(const Time& time);

 private:
  struct Invocation {
    Handle<Component> target;
    std::string name;
    double due = 0.0;
    double repeat = -1.0;  ///< Seconds between repeats; negative for a single call.
    std::uint64_t order = 0;
    std::function<void(Component&)> fn;
    bool cancelled = false;
  };
  struct Running {
    RoutineId id = 0;
    Handle<Component> runner;
    Routine routine;
    std::size_t step = 0;
    double waitUntil = 0.0;   ///< Real or game seconds, by the current step's kind.
    std::uint64_t waitFrame = 0;
    bool waitArmed = false;
    std::uint64_t startedFrame = 0;
    bool dropped = false;
  };
  void arm(Running& r, const Time& time);
  const Time* m_time = nullptr;  ///< The clock of the last run(), for arming new routines.
  /// Advances one routine as far as it can go this frame; answers false when it has ended.
  bool advance(Running& r, const Time& time);

  std::vector<Invocation> m_invocations;
  std::deque<Running> m_routines;  ///< A deque: a step may start routines without moving the others.
  std::uint64_t m_order = 0;
  RoutineId m_nextRoutine = 1;
  bool m_running = false;
};

}  // namespace engine
