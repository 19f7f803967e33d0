// The --autoplay bot: plays as a careful player would, with the same finger and screen controls.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "scene/SceneRefs.h"

namespace engine {
class Engine;
class PhysicsWorld;
}  // namespace engine

namespace app {

/// Each frame it looks down the ball's line and decides the finger for the next frame:
///   - it presses when the figure under the ball's rest height has a breakable part there (or the
///     finish lies below), never over a wall part: the first contact of a press is then a smash, so
///     a wall met later only halts the ball;
///   - while driving it lifts the finger before a wall comes close, and at once when the ball halts;
///   - in fire mode walls count as breakable, until the meter runs low;
///   - after a crash it restarts the level, after a finish it moves on to the next one, through the
///     game-over and level-complete screens' controls when they are there, else by the calls those
///     controls make (raise the stored level, Restart);
///   - it closes a rate-us dialog that stands in the way.
class AutoPlayer {
 public:
  /// Seconds the bot lets a crash or a finish show before it moves on.
  static constexpr double kPause = 0.8;

  explicit AutoPlayer(const SceneRefs& refs) : m_refs(refs) {}

  /// Looks at the frame just run and queues the input of the next one.
  void afterFrame(engine::Engine& engine);

  /// Levels started by moving on after a finish, crashes restarted; for tests.
  int levelsPassed() const { return m_levelsPassed; }
  int restarts() const { return m_restarts; }

 private:
  /// What the rays down the ball's line see.
  struct View {
    bool wallUnderRest = false;      ///< A wall part of the figure the ball rests on.
    bool breakableUnderRest = false;  ///< The centre ray meets a breakable part of that figure, or the finish.
    bool wallNear = false;           ///< A wall part close below the ball as it is now.
  };

  View lookDown(const engine::PhysicsWorld& world, bool fire) const;
  void setFinger(engine::Engine& engine, bool down);
  /// Clicks `control` when it exists and is shown; answers whether it did.
  static bool click(engine::Engine& engine, const engine::Handle<engine::SceneObject>& control);
  void findControls(engine::Engine& engine);
  void moveOn(engine::Engine& engine, bool finished);

  SceneRefs m_refs;
  // The screens' controls the bot uses, found once (absent until the screens exist).
  bool m_controlsFound = false;
  engine::Handle<engine::SceneObject> m_next;     ///< Win.next
  engine::Handle<engine::SceneObject> m_restart;  ///< GameOver.restart
  engine::Handle<engine::SceneObject> m_rateClose;  ///< RateUs.close
  bool m_fingerDown = false;
  double m_actAt = -1.0;  ///< When to restart or move on; < 0 while playing.
  int m_levelsPassed = 0;
  int m_restarts = 0;
};

}  // namespace app
