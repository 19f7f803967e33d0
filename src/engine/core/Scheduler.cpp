// Delayed calls and routines, run once a frame after the components' updates.
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// Keeps two lists of deferred work: calls on a component, found by target and name, and routines
// that walk through a list of steps. Cancelling and stopping only mark an entry. Once a frame
// run() makes the due calls, then lets arm() and advance() carry the routines as far as their
// waits allow, and it erases the marked entries after each half, because both loops hold indices
// into the lists.
void Scheduler::invoke(Component& target, std::string name, double due, double repeat,
                       std::function<void(Component&)> fn) {
  m_invocations.push_back({Handle<Component>(&target), std::move(name), due, repeat, m_order++,
                           std::move(fn), false});
}

void Scheduler::cancel(const Component& target, std::string_view name) {
  for (auto& inv : m_invocations) {
    if (inv.target.get() == &target && (name.empty() || inv.name == name)) {
      inv.cancelled = true;
    }
  }
}

// A single call no longer counts while its own function runs, since run() marks it first; a
// repeating one still does. An empty name asks about any call on the target.
bool Scheduler::isInvoking(const Component& target, std::string_view name) const {
  return std::any_of(m_invocations.begin(), m_invocations.end(), [&](const Invocation& inv) {
    return !inv.cancelled && inv.target.get() == &target && (name.empty() || inv.name == name);
  });
}

RoutineId Scheduler::start(Component& runner, Routine routine) {
  Running r;
  r.id = m_nextRoutine++;
  r.runner = Handle<Component>(&runner);
  r.routine = std::move(routine);
  const Time& time = runner.engine().time();
  r.startedFrame = time.frameCount();
  // Armed here, so the first wait counts from the start and not from the next run(): started at
  // 2.0 with a wait of 1.5 game seconds, it ends at 3.5.
  arm(r, time);
  m_routines.push_back(std::move(r));
  return m_routines.back().id;
}

void Scheduler::stop(RoutineId id) {
  for (auto& r : m_routines) {
    if (r.id == id) {
      r.dropped = true;
    }
  }
}

void Scheduler::stopAll(const Component& runner) {
  for (auto& r : m_routines) {
    if (r.runner.get() == &runner) {
      r.dropped = true;
    }
  }
}

void Scheduler::dropInactive() {
  for (auto& r : m_routines) {
    const Component* c = r.runner.get();
    if (c == nullptr || !c->object().activeInHierarchy()) {
      r.dropped = true;
    }
  }
  // run() walks m_routines by index and holds a reference into it, so while it is running the
  // marks wait for its own erase.
  if (!m_running) {
    std::erase_if(m_routines, [](const Running& r) { return r.dropped; });
  }
}

void Scheduler::arm(Running& r, const Time& time) {
  const auto& steps = r.routine.steps();
  if (r.step >= steps.size()) {
    return;
  }
  const Routine::Step& s = steps[r.step];
  switch (s.kind) {
    case Routine::Kind::WaitRealtime: r.waitUntil = time.realtime() + s.seconds; break;
    case Routine::Kind::WaitGameTime: r.waitUntil = time.timeAsDouble() + s.seconds; break;
    // A negative count becomes 0, as the unsigned cast would otherwise turn it into an enormous
    // wait; 3 frames armed in frame 10 end in frame 13.
    case Routine::Kind::WaitFrames: r.waitFrame = time.frameCount() + static_cast<std::uint64_t>(std::max(0, s.frames)); break;
    case Routine::Kind::Call:
    case Routine::Kind::Poll: break;
  }
  r.waitArmed = true;
}

bool Scheduler::advance(Running& r, const Time& time) {
  const auto& steps = r.routine.steps();
  while (r.step < steps.size()) {
    // Checked before every step, since a call step may stop this routine or destroy its runner.
    if (r.dropped || r.runner.get() == nullptr) {
      return false;
    }
    if (!r.waitArmed) {
      arm(r, time);
    }
    const Routine::Step& s = steps[r.step];
    switch (s.kind) {
      case Routine::Kind::WaitRealtime:
        // The tolerance keeps rounding in the summed frame times from costing one more frame.
        if (time.realtime() + 1e-9 < r.waitUntil) {
          return true;
        }
        break;
      case Routine::Kind::WaitGameTime:
        if (time.timeAsDouble() + 1e-9 < r.waitUntil) {
          return true;
        }
        break;
      case Routine::Kind::WaitFrames:
        if (time.frameCount() < r.waitFrame) {
          return true;
        }
        break;
      case Routine::Kind::Call:
        s.call();
        break;
      case Routine::Kind::Poll:
        // The step is not passed, so the same question is asked again in the next run().
        if (!s.poll()) {
          return true;
        }
        break;
    }
    ++r.step;
    r.waitArmed = false;
  }
  return false;
}

void Scheduler::run(const Time& time) {
  m_running = true;
  const double now = time.timeAsDouble();

  // Delayed calls that are due, earliest first; calls added meanwhile wait for the next frame.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < m_invocations.size(); ++i) {
    if (!m_invocations[i].cancelled && m_invocations[i].due <= now + 1e-9) {
      due.push_back(i);
    }
  }
  std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    return m_invocations[a].due < m_invocations[b].due;
  });
  for (std::size_t i : due) {
    // Copy what the call needs: the call may add invocations and move the vector.
    Handle<Component> target = m_invocations[i].target;
    auto fn = m_invocations[i].fn;
    if (m_invocations[i].repeat > 0.0) {
      // Counted from the due time, not from now, so repeats do not drift: due 1.0, repeat 0.5, run
      // at 1.02 gives 1.5. A call that has fallen behind catches up by one call a frame.
      m_invocations[i].due += m_invocations[i].repeat;
    } else {
      m_invocations[i].cancelled = true;
    }
    if (Component* c = target.get()) {
      fn(*c);
    }
  }
  std::erase_if(m_invocations, [](const Invocation& inv) { return inv.cancelled || !inv.target; });

  // Routines, in the order their current waits end; none runs in the frame it was started.
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < m_routines.size(); ++i) {
    if (m_routines[i].startedFrame != time.frameCount()) {
      order.push_back(i);
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return m_routines[a].waitUntil < m_routines[b].waitUntil;
  });
  for (std::size_t i : order) {
    Running& r = m_routines[i];
    const Component* c = r.runner.get();
    // An inactive runner ends its routine for good; becoming active again does not resume it.
    if (r.dropped || c == nullptr || !c->object().activeInHierarchy()) {
      r.dropped = true;
      continue;
    }
    if (!advance(r, time)) {
      r.dropped = true;
    }
  }
  std::erase_if(m_routines, [](const Running& r) { return r.dropped; });
  m_running = false;
}

}  // namespace engine
