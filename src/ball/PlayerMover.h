// The ball's movement: bounce in place with squash and stretch, drive down while the finger is
// held, settle after a release, halt or die on a wall part.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

class BasicBulletHoles;
class ParticleController;
namespace engine {
class BoxCollider;
class Rigidbody;
}  // namespace engine

/// Sits on the ball's object with PlayerController, ParticleController, a Rigidbody and a
/// BoxCollider. States: bouncing (no flag), driving (isMove), stopped on a wall (isStopped),
/// dead (isKill; only Init() leaves it).
///
/// The attack position CurAtkPos is the point the bounce is measured from: the ball rests
/// m_stepSize below it. Smashes move it down to the smashed figure.
class PlayerMover : public engine::ComponentOf<PlayerMover> {
 public:
  /// Seconds a halted ball may stay on a wall with the finger down before it dies.
  static constexpr float kProtectTime = 0.15f;

  // -- Set by the scene author.
  /// Distance from the attack position down to the ball's rest height, world units.
  float m_stepSize = 0.3f;
  /// Downward speed while driving, world units per second.
  float m_velocity = 6.0f;
  /// The impact-mark spawner, a child of the ball.
  BasicBulletHoles* BulletHoles = nullptr;

  /// The finger (or the space key) is held.
  bool m_pressed = false;

  /// Puts the ball at rest on `vPos`: bouncing, its first frame a touch-down.
  virtual void Init(const engine::Vec3& vPos);
  /// Init at the origin: the top of the column.
  virtual void Init() { Init(engine::Vec3{0.0f}); }
  /// The finger went down (true: drive) or up (false: settle, then bounce).
  virtual void PresseMove(bool move);
  void PassGame() { PresseMove(false); }
  /// The ball met a wall part outside fire mode: it halts, or dies when it has smashed nothing
  /// since the finger went down.
  virtual void BossEnemyEnter();

  engine::Vec3 CurAtkPos() const { return m_curAtkPos; }
  void setCurAtkPos(const engine::Vec3& p) { m_curAtkPos = p; }
  /// The lowest of the rest point, the last settle target and the body's position, per axis.
  virtual engine::Vec3 PlayerPos() const;
  /// Seconds since the drive began; -1 when not driving.
  float MoveTime() const;
  float ProtectTime() const { return kProtectTime; }
  bool IsMoving() const { return isMove; }
  bool IsStopping() const { return isStopped; }
  bool IsKill() const { return isKill; }


  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void awake() override;
  void update() override;

 private:
  void Death();
  /// Bounce phase t seconds after m_jumpTime: height and squash, and the touch-down event.
  void Bounce(float now, float t);
  void TouchDown(float now);
  void MoveBodyTo(const engine::Vec3& target, float seconds);
  void SetVelocity(const engine::Vec3& v);

  bool isMove = false;
  bool isStopped = false;
  bool isKill = false;
  float m_moveTimeStart = -1.0f;  ///< Time since start when the current drive began; -1 when not driving.
  float m_wallTime = -1.0f;       ///< Time since start of the last wall stop; -1 after Init.
  float m_jumpTime = 0.0f;        ///< Phase origin of the bounce curve, time since start.
  float m_lastJump = 0.0f;        ///< Time since start of the last touch-down; 0 after Init.
  engine::Vec3 m_minPos{0.0f};    ///< Where the ball last settled to or was placed.
  engine::Vec3 m_curAtkPos{0.0f};
  engine::Rigidbody* m_rigBody = nullptr;
  ParticleController* m_fxProc = nullptr;
  engine::BoxCollider* playBoxCollider = nullptr;
};
