// The game flow controller: builds each attempt, turns presses into drives, and reacts to smashes,
// crashes and finishes with the score, progress, continue, camera and smash-pitch rules.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvents.h"

class BGColorController;
class FireBallProc;
class IPointerEventHandler;
class LevelController;
class PlayerController;
class PlayerMover;
class UIController;

class GameController : public engine::ComponentOf<GameController> {
 public:
  GameController();
  GameController(const GameController& other);
  ~GameController() override;

  /// The single controller: the last one made, until it is destroyed.
  static GameController* Instance() { return _instance; }

  /// Highest pitch factor of the smash sound: one octave above the first smash of a drive. A long
  /// streak climbs to it and holds there instead of turning shrill.
  static constexpr float kPitchCeiling = 2.0f;

  // -- Set by the scene author.
  UIController* m_ui = nullptr;
  engine::SceneObject* m_camera = nullptr;  ///< The camera rig that follows the ball.
  PlayerMover* MPlayerMover = nullptr;
  /// Taken from the ball mover's object when the controller is created.
  PlayerController* MPlayerController = nullptr;
  LevelController* MLevelController = nullptr;
  BGColorController* MBg = nullptr;
  IPointerEventHandler* ponterEventHandler = nullptr;

  // -- The attempt.
  int LevelEnemyCount = 0;  ///< Figures in the current level, as the builder placed them.
  int CurKillCount = 0;     ///< Figures smashed in this attempt; a continue keeps it.
  bool isStart = false;     ///< The first onClick of this process was handled; never cleared.
  int BannerBattleCount = 0;  ///< Presses since the banner was last considered.
  bool isFirstGame = false;   ///< This process is the first start of the game on the device.
  bool IsGameOver = false;    ///< A crash is pending; the level builder reads it while building.
  /// Seconds of play while IsBattle; spans restarts until an interstitial chance. Summed in double:
  /// thirty seconds of 1/60 s frames added up in floats come to 29.9997 and miss the threshold.
  double curBattleTime = 0.0;
  float BattleTime = 30.0f;    ///< Play seconds after which a restart may show an interstitial.
  /// Seconds the broken ball is shown on its own before the game-over screen opens.
  static constexpr float kDeathBeat = 0.5f;
  bool IsBattle = false;       ///< The play-time clock runs: first press after Restart until the next Restart.

  // -- Operations.
  void Restart();
  void Continue();
  /// A press on the play field, through the relay. Space, Return and gamepad A press there too
  /// (the interface's one touch), so they drive the ball with the same bookkeeping.
  void StartGame(const engine::PointerEventData& e);
  void onClick(bool pressed);
  void onBrickCrash();
  void onCrash();
  void onFinish();
  /// The haptic requests by event id.
  static constexpr int kBounceBuzz = 1;
  static constexpr int kSmashBuzz = 3;
  /// Ids from this one on ask for nothing (the switch still turns on).
  static constexpr int kNoBuzzFrom = 4;
  /// Haptic request by event id: kBounceBuzz the bounce buzz; kSmashBuzz, 2 or any id below 1
  /// the smash pattern; from kNoBuzzFrom on, nothing.
  void DeathShake(int id);
  void PlayEnterADS();
  void PlayBanner();
  /// Shows the interstitial that an opportunity held back while the rate-us dialog stood in its
  /// way; called when the dialog closes. Does nothing when none is owed.
  void ShowOwedInterstitial();

  // -- Read-only state, for the trace and tests.
  float pitch() const { return m_pitch; }
  bool continued() const { return m_bContinue; }
  bool finished() const { return m_finished; }
  /// The attempt that crashed is still the current one: the ball lies broken where it died, and
  /// no Restart or Continue has brought it back. Only then may a continue resume it.
  bool CrashPending() const;
  FireBallProc* fire() const { return m_fire; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;

 private:
  /// One "game" trace line for an operation, with the attempt's numbers after it.
  void traceOp(const char* op);
  /// Opens the game-over screen with the offer decided at the crash; called kDeathBeat after it.
  void ShowGameOverAfterBeat();
  /// Shows the interstitial when one is loaded.
  void ShowInterstitial();
  float Progress() const;

  static inline GameController* _instance = nullptr;

  FireBallProc* m_fire = nullptr;
  bool m_bContinue = false;
  float m_pitch = 1.0f;  ///< Pitch factor of the smash sound, at most kPitchCeiling; relaxes towards 1.0 every fixed step.
  engine::Vec3 m_startPos{0.0f};
  bool m_finished = false;
  /// What the crash decided for the game-over screen, kept for the end of the death beat.
  bool m_overCanContinue = false;
  int m_overScores = 0;
  /// An opportunity met the play-time threshold while the rate-us dialog was up or coming.
  bool m_interstitialOwed = false;
  /// Seconds into the death's camera shake; negative when none runs.
  float m_shakeAge = -1.0f;
};
