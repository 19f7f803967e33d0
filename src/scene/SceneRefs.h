// The scene's key objects, filled in as the scene author builds it, so that one author can wire
// references to what another made (the game controller's ball, the camera rig, the play field).
#pragma once

namespace engine {
class SceneObject;
}
class AudioController;
class BGColorController;
class GameController;
class IPointerEventHandler;
class LevelController;
class PlayerController;
class PlayerMover;
class UIController;

struct SceneRefs {
  engine::SceneObject* gameObject = nullptr;  ///< Carries GameController, FireBallProc, TimerCall.
  GameController* game = nullptr;
  engine::SceneObject* cameraRig = nullptr;   ///< Follows the ball down; the camera is its child.
  engine::SceneObject* camera = nullptr;
  engine::SceneObject* ball = nullptr;        ///< Carries PlayerMover and PlayerController.
  PlayerMover* mover = nullptr;
  PlayerController* body = nullptr;
  engine::SceneObject* levelObject = nullptr; ///< Carries LevelController; the column is built under it.
  LevelController* level = nullptr;
  BGColorController* background = nullptr;
  engine::SceneObject* canvas = nullptr;      ///< Root of the interface, drawn over the 3D scene.
  engine::SceneObject* playField = nullptr;   ///< Full-screen element under the screens.
  IPointerEventHandler* relay = nullptr;
  UIController* ui = nullptr;
  AudioController* audio = nullptr;           ///< The sound player; its children are the sounds.
};
