// The `state` line of the trace: every key of the snapshot, built in this one place from the
// scene's objects (what each component reports is read through its public accessors).
//
//   {"level", "scores", "bestScores", "flow", "ball", "fire", "column", "hud", "screens",
//    "background", "store", "focus"}
//
// A key whose object the scene does not have is left out ("fire" is an empty object when the
// game controller has no fire meter).
#pragma once

#include "engine/core/Json.h"
#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}
class FireBallProc;
class GameController;
class LevelController;
class PlayerMover;
class UIController;
class UISettingView;

namespace app {

class StateSnapshot {
 public:
  /// The whole snapshot of the scene `refs` describes on `engine`, with the store's level and
  /// scores.
  static engine::Json of(const SceneRefs& refs, engine::Engine& engine);

  /// "flow": the game controller's counters and flags.
  static engine::Json flow(const GameController& game);
  /// "ball": position, attack point, state (bouncing, driving, stopped, dead), smashes, skin.
  static engine::Json ball(const PlayerMover& mover);
  /// "fire": the fire meter's fill, kills and modes.
  static engine::Json fire(const FireBallProc& fire);
  /// "column": figures (top to bottom, as built, smashed ones included), pole and finish,
  /// positions local to the column core, numbers rounded to 1e-4.
  static engine::Json column(const LevelController& level);
  /// "hud": the level numbers, the progress bar, the score, the fire ring and the warning.
  static engine::Json hud(const UISettingView& hud);
  /// "screens": which screens are visible.
  static engine::Json screens(const UIController& ui);
  /// "background": the picture's index and texture name.
  static engine::Json background(const UIController& ui);
  /// "focus": the keyboard and gamepad focus, the control as SCREEN.NAME (null on the play
  /// field), and whether it shows.
  static engine::Json focus(engine::Engine& engine);
};

}  // namespace app
