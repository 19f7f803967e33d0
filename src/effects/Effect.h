// The base of the timed effects: one property of one scene object changed over a fixed time along
// the ease-out curve sin(p * pi / 2), advanced by the object's ParticleController.
//
// Timing contract: an effect starts when its queue first reaches it (Start), and its elapsed time is
// the frame's time since start minus the time it started (0 before it starts), so an effect started
// in a frame has elapsed 0 in that frame. It ends in the first frame whose elapsed time reaches
// effectTime, after that frame's Update, which therefore runs with GetCoeff() == 1.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace engine {
class Time;
}

class Effect {
 public:
  /// An effect of `fxTime` seconds that holds the effects behind it back while it runs.
  explicit Effect(float fxTime);
  /// With `_next` true the queue also runs the effect behind this one while this one runs.
  Effect(float fxTime, bool _next);
  virtual ~Effect() = default;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  bool isStarted() const { return start; }
  /// Marks the effect started at the current frame's time, then calls onStart().
  void Start();
  /// The eased progress, 0 to 1; 0 for an effect without a length (effectTime -1).
  float GetCoeff() const;
  /// Elapsed time >= effectTime (elapsed is 0 before the start).
  bool IsEnd() const;
  bool IsNext() const { return next; }
  /// Seconds since the effect started; 0 when not started.
  float GetLifeTime() const;

  /// Sets the object the effect works on; the queue does this when the effect is added.
  void SetTargetObj(engine::SceneObject* go);
  /// The target, or its direct child named by SetTargetObjName() (nullptr while none matches).
  engine::SceneObject* GetTargetObj();
  /// Makes the effect work on the direct child of the target with exactly this name.
  void SetTargetObjName(std::string name);

  /// Applies the effect for the current frame.
  virtual void Update() {}
  /// Called once, when the effect starts.
  virtual void onStart() {}

  /// A label for debugging; nothing reads it.
  std::string fxName = "fx";

 protected:
  /// The clock of the target's engine; nullptr before a target is set.
  const engine::Time* clock() const { return m_clock; }
  /// Seconds the current frame advanced by (0 without a target).
  float frameDeltaTime() const;
  float effectLength() const { return effectTime; }

 private:
  const std::string& GetTargetObjName() const { return targetObjName; }
  float now() const;

  bool start = false;
  bool next = false;
  float timeStart = 0.0f;      ///< Time since start at which the effect started, seconds.
  float effectTime = -1.0f;    ///< Length in seconds; -1: no length.
  std::string targetObjName;
  engine::Handle<engine::SceneObject> target;
  engine::Handle<engine::SceneObject> subTarget;  ///< Cache of the child named targetObjName.
  const engine::Time* m_clock = nullptr;
};
