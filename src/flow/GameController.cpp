// The game flow controller's start-up, attempt rules and per-frame work.
#include "flow/GameController.h"

#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "effects/AudioController.h"
#include "effects/BGColorController.h"
#include "effects/VibrateUtil.h"
#include "engine/core/Engine.h"
#include "flow/IPointerEventHandler.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"
#include "level/LevelController.h"
#include "services/ADVideoID.h"
#include "services/PlayerRecords.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr float kPitchStep = 0.06f;      ///< Pitch added by each smash.
constexpr float kPitchRelax = 0.011f;    ///< Pitch taken back every fixed step.
constexpr float kCameraLag = 0.1f;       ///< Share of the height gap the camera closes per fixed step.
constexpr int kFollowMinRemaining = 3;   ///< The camera follows while this many figures remain.
constexpr float kContinueProgress = 0.2f;  ///< A continue needs more than this share smashed.
constexpr float kLowFireWarning = 0.2f;  ///< Fire fill under which the warning shows.
constexpr double kClockSlack = 1e-6;     ///< Seconds of rounding the play-time threshold forgives.
/// The death's camera shake: how far the rig swings to each side (world units), how fast
/// (radians per second) and for how long (seconds); the beat before the game-over screen outlasts it.
constexpr float kShakeWidth = 0.07f;
constexpr float kShakeRate = 60.0f;
constexpr float kShakeSeconds = 0.3f;
}  // namespace

GameController::GameController() = default;

// A copy takes what the author set; it becomes the single instance when it wakes, like any other.
GameController::GameController(const GameController& other)
    : ComponentOf(other),
      m_ui(other.m_ui),
      m_camera(other.m_camera),
      MPlayerMover(other.MPlayerMover),
      MPlayerController(other.MPlayerController),
      MLevelController(other.MLevelController),
      MBg(other.MBg),
      ponterEventHandler(other.ponterEventHandler),
      BattleTime(other.BattleTime) {}

GameController::~GameController() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void GameController::onDestroy() {
  if (_instance == this) {
    _instance = nullptr;
  }
  if (ponterEventHandler != nullptr) {
    ponterEventHandler->ActionPointerDown = nullptr;
  }
}

void GameController::awake() {
  _instance = this;
  if (MPlayerMover != nullptr) {
    m_startPos = MPlayerMover->object().position();
    MPlayerController = MPlayerMover->getComponent<PlayerController>();
  }
  m_fire = getComponent<FireBallProc>();
}

void GameController::start() {
  SDKUtil::Instance().Init();
  UmSdk::Instance().Init();
  engine().time().setTargetFrameRate(60);
  Restart();
  if (ponterEventHandler != nullptr) {
    ponterEventHandler->ActionPointerDown = [this](const engine::PointerEventData& e) { StartGame(e); };
  }
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  isFirstGame = data.FirstGame() == 0;
  data.setFirstGame(1);
}

void GameController::Restart() {
  cancelInvoke("ShowGameOverAfterBeat");  // a crash's screen is not opened over the new attempt
  m_shakeAge = -1.0f;
  m_pitch = 0.0f;  // the next fixed step lifts it to 1.0, so no smash sounds below 1.0
  CurKillCount = 0;
  m_bContinue = false;
  m_finished = false;

  if (MPlayerMover != nullptr) {
    MPlayerMover->object().setPosition(m_startPos);
    MPlayerMover->Init();
  }
  if (MPlayerController != nullptr) {
    MPlayerController->Init();
    MPlayerController->SetSuperStatus(false);
  }

  const int level = GlobalDataCenter::Instance().level();
  engine::SceneObject* shape =
      EnemyModleController::Instance() != nullptr ? EnemyModleController::Instance()->GetShape(level) : nullptr;
  const EnemySkinColor skin =
      EnemySkinController::Instance() != nullptr ? EnemySkinController::Instance()->GetSkin(level) : EnemySkinColor{};
  // IsGameOver still holds its old value here: the builder treats a rebuild after a crash apart.
  if (MLevelController != nullptr) {
    LevelEnemyCount = MLevelController->Build(level, skin, shape);
  }
  PlayerRecords::onLevel(level);
  UISettingView* hud = m_ui != nullptr ? m_ui->MUiSettingView : nullptr;
  if (hud != nullptr) {
    hud->ShowFireBar(false, engine::Color::white());
  }
  if (MBg != nullptr) {
    MBg->SetColor(skin.colBG1, skin.colBG2);
  }
  if (MPlayerController != nullptr) {
    MPlayerController->SetBallColor(skin.colBall);
  }
  if (m_camera != nullptr) {
    m_camera->setPosition(engine::Vec3{0.0f});
  }
  IsGameOver = false;
  IsBattle = false;
  PlayEnterADS();
  if (UIController* ui = UIController::Instance(); ui != nullptr && ui->MUISelectView != nullptr) {
    ui->MUISelectView->RefreshOpenLevel();
  }
  // Assets are shared and freed with their last user, so there is nothing to unload or collect
  // here; the cost of releasing the old column fell on its destruction in Build().
  if (UIController* ui = UIController::Instance()) {
    ui->DebugOut("HAS BANNER !!!");
  }
  traceOp("Restart");
}

void GameController::update() {
  UISettingView* hud = m_ui != nullptr ? m_ui->MUiSettingView : nullptr;
  if (m_fire != nullptr && hud != nullptr) {
    const float fill = m_fire->GetFill();
    const bool fire = m_fire->IsFire();
    hud->UpdateFireBar(fill);
    hud->ShowFireBar(fire || m_fire->IsAccFire(), fire ? engine::Color::red() : engine::Color::white());
    hud->ShowWarningFire(fire && fill < kLowFireWarning);
  }
  if (m_fire != nullptr && MPlayerController != nullptr && !m_fire->IsFire() && MPlayerController->IsSuperTime()) {
    MPlayerController->SetSuperStatus(false);
  }
  if (IsBattle) {
    curBattleTime += static_cast<double>(engine().time().deltaTime());
  }
}

void GameController::fixedUpdate() {
  if (m_camera != nullptr && MPlayerMover != nullptr && LevelEnemyCount - CurKillCount >= kFollowMinRemaining) {
    const engine::Vec3 rig = m_camera->position();
    const float y = rig.y + (MPlayerMover->PlayerPos().y - rig.y) * kCameraLag;
    m_camera->setPosition(engine::Vec3{0.0f, y, rig.z});
  }
  if (m_camera != nullptr && m_shakeAge >= 0.0f) {
    // The death's shake: a quick side-to-side of the rig that dies away within kShakeSeconds.
    m_shakeAge += engine().time().fixedDeltaTime();
    const float left = 1.0f - std::min(m_shakeAge / kShakeSeconds, 1.0f);
    const engine::Vec3 rig = m_camera->position();
    m_camera->setPosition(engine::Vec3{kShakeWidth * left * std::sin(kShakeRate * m_shakeAge), rig.y, rig.z});
    if (left <= 0.0f) {
      m_shakeAge = -1.0f;
    }
  }
  m_pitch = std::max(m_pitch - kPitchRelax, 1.0f);
}

void GameController::StartGame(const engine::PointerEventData&) {
  // During the death beat the play field still takes presses; they neither move the broken ball
  // nor end the crash the game-over screen is about to show.
  if (CrashPending()) {
    return;
  }
  if (MPlayerMover != nullptr) {
    MPlayerMover->PresseMove(true);
  }
  BannerBattleCount += 1;
  IsGameOver = false;
  IsBattle = true;
  traceOp("StartGame");
}

void GameController::onClick(bool pressed) {
  if (!pressed) {
    return;
  }
  if (m_ui != nullptr) {
    m_ui->ShowMainMenu(false);
  }
  if (!isStart) {
    isStart = true;
    UmSdk::Instance().StartLevel();
  }
  traceOp("onClick");
}

void GameController::onBrickCrash() {
  AudioController::PlayPitch("brick", m_pitch, 0.0f);
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  if (!data.muteVibro()) {
    DeathShake(kSmashBuzz);
  }
  m_pitch = std::min(m_pitch + kPitchStep, kPitchCeiling);
  CurKillCount += 1;
  // The meter is read before it counts this smash, so the smash that lights fire mode scores 1.
  const bool fireBefore = m_fire != nullptr && m_fire->IsFire();
  data.setScores(data.scores() + (fireBefore ? 2 : 1));
  PlayerRecords::onSmash(data.scores());
  UISettingView* hud = m_ui != nullptr ? m_ui->MUiSettingView : nullptr;
  if (hud != nullptr) {
    hud->UpdateUI(Progress(), data.scores());
  }
  if (MLevelController != nullptr) {
    MLevelController->UpdateVisible();
  }
  if (m_fire != nullptr) {
    m_fire->onKillBrick();
    if (MPlayerController != nullptr) {
      const bool fire = m_fire->IsFire();
      if (fire && !MPlayerController->IsSuperTime()) {
        MPlayerController->SetSuperStatus(true);
        if (hud != nullptr) {
          hud->FireStart();
        }
        PlayerRecords::onFire();
      } else if (!fire && MPlayerController->IsSuperTime()) {
        MPlayerController->SetSuperStatus(false);
      }
    }
  }
  traceOp("onBrickCrash");
}

void GameController::onCrash() {
  AudioController::Play("game_over", 0.0f);
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  // The offer and the score are decided now; the screen opens once the broken ball has been seen,
  // and its countdowns run from its opening.
  m_overCanContinue = !m_bContinue && Progress() > kContinueProgress;
  m_overScores = data.scores();
  cancelInvoke("ShowGameOverAfterBeat");
  invoke("ShowGameOverAfterBeat", kDeathBeat, &GameController::ShowGameOverAfterBeat);
  m_shakeAge = 0.0f;
  if (m_fire != nullptr) {
    m_fire->Reset();
  }
  data.setBestScores(data.scores());
  PlayerRecords::onCrash(data.scores(), data.level());
  data.setScores(0);
  IsGameOver = true;
  traceOp("onCrash");
}

void GameController::ShowGameOverAfterBeat() {
  if (m_ui != nullptr) {
    m_ui->ShowGameOver(m_overCanContinue, m_overScores);
  }
}

void GameController::Continue() {
  cancelInvoke("ShowGameOverAfterBeat");
  m_bContinue = true;
  const engine::Vec3 top = MLevelController != nullptr ? MLevelController->TopFigurePos() : engine::Vec3{0.0f};
  // The ball drives down its own vertical line, apart from the column's axis where the figures'
  // positions lie (inside the pole): it resumes at the top figure's height on that line, where
  // Restart puts it.
  const engine::Vec3 p{m_startPos.x, top.y, m_startPos.z};
  if (MPlayerMover != nullptr) {
    MPlayerMover->Init(p);
    if (auto* body = MPlayerMover->getComponent<PlayerController>()) {
      body->Init();
    }
  }
  IsGameOver = false;
  traceOp("Continue");
}

void GameController::onFinish() {
  if (m_finished) {
    return;
  }
  m_finished = true;
  if (MPlayerMover != nullptr) {
    MPlayerMover->PresseMove(false);
  }
  AudioController::Play("game_compl", 0.0f);
  if (m_ui != nullptr) {
    m_ui->ShowWin(GlobalDataCenter::Instance().level());
  }
  if (m_fire != nullptr) {
    m_fire->Reset();
  }
  UmSdk::Instance().PassLevel();
  PlayerRecords::onFinish(m_bContinue);
  traceOp("onFinish");
}

void GameController::DeathShake(int id) {
  // Id 1: the bounce buzz; 2, 3 and anything below 1: the smash pattern; 4 and up: nothing.
  static constexpr std::int64_t kSmashTimings[] = {0, 23};  // ms: no pause, then 23 ms
  static constexpr int kSmashAmplitudes[] = {0, 255};
  VibrateUtil::SetIsVibrate(engine(), true);
  if (id == kBounceBuzz) {
    VibrateUtil::Show(engine(), 18, 255);
  } else if (id < kNoBuzzFrom) {
    VibrateUtil::Show(engine(), kSmashTimings, kSmashAmplitudes);
  }
}

void GameController::PlayEnterADS() {
  // The threshold is met within a microsecond, which no sum of frame times is nearer than.
  if (curBattleTime + kClockSlack < static_cast<double>(BattleTime)) {
    return;
  }
  curBattleTime = 0.0;
  UmSdk::Instance().GetEnterADS();
  // One thing on top at a time: the rate-us dialog first, the advertisement when it closes. The
  // play time is spent now all the same, so the cadence stays as it is.
  if (const UIController* ui = UIController::Instance(); ui != nullptr && ui->RateUsShowing()) {
    m_interstitialOwed = true;
    return;
  }
  ShowInterstitial();
}

void GameController::ShowOwedInterstitial() {
  if (!m_interstitialOwed) {
    return;
  }
  m_interstitialOwed = false;
  ShowInterstitial();
}

void GameController::ShowInterstitial() {
  if (SDKUtil::Instance().IsADLoaded(toId(ADVideoID::EnterOther))) {
    UmSdk::Instance().PlayEnterADS();
    UmSdk::Instance().VideoPos("EnterADS");
    SDKUtil::Instance().ADShow(toId(ADVideoID::EnterOther));
  }
}

void GameController::PlayBanner() {
  if (isFirstGame || BannerBattleCount < 3) {
    return;
  }
  BannerBattleCount = 0;
  if (SDKUtil::Instance().IsADLoaded(1)) {
    SDKUtil::Instance().ADShow(1);
  }
}

bool GameController::CrashPending() const {
  return MPlayerMover != nullptr ? MPlayerMover->IsKill() && !m_finished : IsGameOver;
}

float GameController::Progress() const {
  // A level without figures has no progress to show.
  return LevelEnemyCount > 0 ? static_cast<float>(CurKillCount) / static_cast<float>(LevelEnemyCount) : 0.0f;
}

void GameController::traceOp(const char* op) {
  const engine::Trace& trace = engine().trace();
  if (!trace.enabled()) {
    return;
  }
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  trace.write("game", engine::Json{{"op", op},
                                   {"level", data.level()},
                                   {"scores", data.scores()},
                                   {"kill", CurKillCount},
                                   {"count", LevelEnemyCount}});
}

