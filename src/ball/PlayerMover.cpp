// The ball's bounce curve, drive, settle, wall contacts and death.
#include "ball/PlayerMover.h"

#include "ball/BasicBulletHoles.h"
#include "ball/PlayerController.h"
#include "effects/AudioController.h"
#include "effects/EFFMoveRigidTo.h"
#include "effects/ParticleController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameController.h"
#include "state/GlobalDataCenter.h"

#include <cmath>
#include <memory>

namespace {

// Moves the ball through bouncing, driving down while pressed, being held at a wall, and death.
// PresseMove() and BossEnemyEnter() switch between these states, and update() then plays the
// bounce or counts down the wall hold. Heights are measured from m_curAtkPos, with the resting
// level one m_stepSize below it. m_jumpTime is the moment the bounce curve starts; setting it in
// the future holds the bounce back while a glide runs. Once isKill is set, only Init() brings the
// ball back.
constexpr engine::Vec3 kUp{0.0f, 1.0f, 0.0f};
/// Bounce curve: height = rest + kJumpHeight * |sin(kJumpRate * t)|; one bounce every pi / 6 s.
constexpr float kJumpRate = 6.0f;
constexpr float kJumpHeight = 1.1f;
/// Squash and stretch: scale (1 + e, 1 - e, 1 + e) with e = kSquash * sin(2 * kJumpRate * t).
constexpr float kSquash = 0.15f;
/// A touch-down: the curve below this, and at least kTouchGap seconds since the last one.
constexpr float kTouchLevel = 0.15f;
constexpr float kTouchGap = 0.2f;
/// The glide to the settle target after a release, and to the wall after a wall contact.
constexpr float kSettleTime = 0.1f;
constexpr float kWallSettleTime = 0.02f;
/// A press that smashed nothing settles this many steps below the attack position.
constexpr float kEmptySettleSteps = 1.2f;

}  // namespace

void PlayerMover::awake() {
  m_fxProc = getComponent<ParticleController>();
  m_rigBody = getComponent<engine::Rigidbody>();
  playBoxCollider = getComponent<engine::BoxCollider>();
}

void PlayerMover::Init(const engine::Vec3& vPos) {
  isMove = false;
  isStopped = false;
  m_pressed = false;
  isKill = false;
  m_moveTimeStart = -1.0f;
  m_wallTime = -1.0f;
  m_jumpTime = engine().time().time();
  m_minPos = vPos;
  // The attack position lies one step above vPos, so the resting height that Bounce() derives from
  // it is vPos.y again.
  m_curAtkPos = vPos + kUp * m_stepSize;
  m_lastJump = 0.0f;
  if (m_rigBody != nullptr) {
    m_rigBody->setPosition(m_curAtkPos);
    m_rigBody->setVelocity(engine::Vec3{0.0f});
  } else {
    object().setPosition(m_curAtkPos);
  }
  if (playBoxCollider != nullptr) {
    playBoxCollider->setEnabled(true);
  }
}

void PlayerMover::update() {
  if (isKill) {
    return;
  }
  const float now = engine().time().time();
  if (isStopped) {
    if (!m_pressed) {
      // A held ball that is no longer pressed goes straight back to bouncing in this same frame;
      // one still pressed dies once kProtectTime has passed since the contact.
      isStopped = false;
    } else if (now - m_wallTime > kProtectTime) {
      Death();
      return;
    }
  }
  if (!isStopped && !m_pressed) {
    const float t = now - m_jumpTime;
    // t is negative until the settling glide is over. Bouncing earlier would overwrite the
    // position that the glide is moving.
    if (t >= 0.0f) {
      Bounce(now, t);
    }
  }
  if (engine().input().pointerReleasedThisFrame()) {
    PresseMove(false);
  }
}

// Only the height follows the curve; x and z are read back from the body and kept. The height is
// computed from elapsed time rather than added up, so the frame rate does not change the bounce.
void PlayerMover::Bounce(float now, float t) {
  const float a = std::abs(std::sin(kJumpRate * t));
  const float rest = m_curAtkPos.y - m_stepSize;
  const engine::Vec3 at = m_rigBody != nullptr ? m_rigBody->position() : object().position();
  const engine::Vec3 top{at.x, rest + kJumpHeight * a, at.z};
  if (m_rigBody != nullptr) {
    m_rigBody->setPosition(top);
  } else {
    object().setPosition(top);
  }
  // Runs at twice the bounce's phase, so the ball is flat and wide while rising, tall and thin
  // while falling, and unscaled at the bottom and the top. At 6t = pi/4, e is 0.15 and the scale
  // is (1.15, 0.85, 1.15).
  const float e = kSquash * std::sin(2.0f * kJumpRate * t);
  object().setLocalScale(engine::Vec3{1.0f + e, 1.0f - e, 1.0f + e});
  // The curve is below 0.15 for about 0.025 s on either side of its lowest point, which can span
  // several frames. The 0.2 s gap lets one of them count, and is still shorter than the 0.52 s
  // between bounces.
  if (a < kTouchLevel && now - m_lastJump > kTouchGap) {
    const engine::Vec3 down{at.x, rest, at.z};
    if (m_rigBody != nullptr) {
      m_rigBody->setPosition(down);
    } else {
      object().setPosition(down);
    }
    TouchDown(now);
  }
}

void PlayerMover::TouchDown(float now) {
  m_lastJump = now;
  AudioController::Play("jump", 0.0f);
  if (auto* body = getComponent<PlayerController>()) {
    body->PlayParticles();
  }
  if (!GlobalDataCenter::Instance().muteVibro()) {
    if (GameController* game = GameController::Instance()) {
      game->DeathShake(GameController::kBounceBuzz);
    }
  }
  if (BulletHoles != nullptr) {
    BulletHoles->ShootRayDecal();
  }
}

void PlayerMover::PresseMove(bool move) {
  // A dead ball stays where it died, whatever the finger does, until Init.
  if (isKill) {
    return;
  }
  m_pressed = move;
  isStopped = false;
  // After a wall contact isMove is already false, so the release ends here: the flags are updated,
  // but the glide and the bounce start set by BossEnemyEnter() are kept.
  if (move == isMove) {
    return;
  }
  isMove = move;
  auto* body = getComponent<PlayerController>();
  if (move) {
    object().setLocalScale(engine::Vec3{1.0f});
    m_moveTimeStart = engine().time().time();
    SetVelocity(engine::Vec3{0.0f, -m_velocity, 0.0f});
    if (body != nullptr) {
      // Restarts the count for this press; the release and a wall contact both read it to learn
      // whether this press smashed anything.
      body->setDestroyCount(0);
    }
    return;
  }
  m_moveTimeStart = -1.0f;
  SetVelocity(engine::Vec3{0.0f});
  const bool smashed = body != nullptr && body->DestroyCount() >= 1;
  // The extra 0.2 step of an empty press affects this glide and m_minPos only; Bounce() rests one
  // step below the attack position in either case.
  const engine::Vec3 target = m_curAtkPos - kUp * (smashed ? m_stepSize : kEmptySettleSteps * m_stepSize);
  MoveBodyTo(target, kSettleTime);
  m_jumpTime = engine().time().time() + kSettleTime;
  m_minPos = target;
}

void PlayerMover::BossEnemyEnter() {
  if (isKill) {
    return;
  }
  SetVelocity(engine::Vec3{0.0f});
  m_minPos = m_curAtkPos - kUp * m_stepSize;
  MoveBodyTo(m_minPos, kWallSettleTime);
  // A press that has smashed nothing dies at the wall at once. Otherwise the ball is held, and the
  // player has kProtectTime to let go before update() kills it.
  auto* body = getComponent<PlayerController>();
  if (body == nullptr || body->DestroyCount() < 1) {
    Death();
    return;
  }
  isMove = false;
  isStopped = true;
  m_wallTime = engine().time().time();
  m_jumpTime = m_wallTime + kWallSettleTime;
}

void PlayerMover::Death() {
  // Set before anything else, so that a press or wall contact arriving while the crash is handled
  // returns early.
  isKill = true;
  if (GameController* game = GameController::Instance()) {
    game->onCrash();
  }
  if (auto* body = getComponent<PlayerController>()) {
    body->Death();
  }
  SetVelocity(engine::Vec3{0.0f});
  if (playBoxCollider != nullptr) {
    playBoxCollider->setEnabled(false);
  }
}

void PlayerMover::MoveBodyTo(const engine::Vec3& target, float seconds) {
  // A move already under way is left to finish; the caller's phase and target still apply.
  if (m_fxProc != nullptr && !m_fxProc->HasEffects() && m_rigBody != nullptr) {
    m_fxProc->AddEffect(std::make_unique<EFFMoveRigidTo>(target, seconds, false));
  }
}

void PlayerMover::SetVelocity(const engine::Vec3& v) {
  if (m_rigBody != nullptr) {
    m_rigBody->setVelocity(v);
  }
}

engine::Vec3 PlayerMover::PlayerPos() const {
  const engine::Vec3 body = m_rigBody != nullptr ? m_rigBody->position() : object().position();
  // glm::min works per component, so the result is the lowest height among the resting level, the
  // last settle target and the body.
  return glm::min(glm::min(m_curAtkPos - kUp * m_stepSize, m_minPos), body);
}

float PlayerMover::MoveTime() const {
  // A negative start time marks that no drive is being timed, and is passed on as -1.
  return m_moveTimeStart < 0.0f ? -1.0f : engine().time().time() - m_moveTimeStart;
}

void PlayerMover::remapReferences(const engine::CloneMap& map) { BulletHoles = map.map(BulletHoles); }
