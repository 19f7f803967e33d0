// The bot's look down the ball's line and its finger.
#include "app/AutoPlayer.h"

#include "app/ScriptPlayer.h"
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "flow/GameController.h"
#include "scene/BallAuthor.h"
#include "state/GlobalDataCenter.h"

#include <array>

namespace app {
namespace {

constexpr int kPartLayer = 15;
constexpr int kFinishLayer = 14;
/// How far down the bot looks, world units.
constexpr float kLookDistance = 3.0f;
/// A wall whose top is closer than this below the ball's bottom is near: the finger comes up
/// (the lift reaches the ball a frame or two later, up to 0.24 units further down).
constexpr float kNearGap = 0.3f;
/// The bot presses only while the ball is this close above its rest height, so the column has
/// little time to turn a wall under it before it arrives.
constexpr float kPressHeight = 0.35f;
/// Below this fill fire mode is about to end, and walls are walls again.
constexpr float kFireLow = 0.15f;
/// Rays down the ball's line: its centre and four points a little outside its sides, so a wall
/// edge that would clip the ball's box is seen.
constexpr float kSide = 1.25f * BallAuthor::kBallRadius;
constexpr std::array<engine::Vec3, 5> kRayOffsets{{{0.0f, 0.0f, 0.0f},
                                                   {kSide, 0.0f, 0.0f},
                                                   {-kSide, 0.0f, 0.0f},
                                                   {0.0f, 0.0f, kSide},
                                                   {0.0f, 0.0f, -kSide}}};

}  // namespace

AutoPlayer::Below AutoPlayer::lookDown(const engine::PhysicsWorld& world, bool fire) const {
  const engine::Vec3 centre = m_refs.ball->position();
  const std::uint32_t mask = engine::PhysicsWorld::layerBit(kPartLayer) | engine::PhysicsWorld::layerBit(kFinishLayer);
  Below worst = Below::Clear;
  for (const engine::Vec3& offset : kRayOffsets) {
    const auto hit = world.raycast(centre + offset, engine::Vec3{0.0f, -1.0f, 0.0f}, kLookDistance, mask);
    if (!hit || hit->object == nullptr || hit->object->layer() != kPartLayer || fire) {
      continue;
    }
    if (hit->collider != nullptr && hit->collider->isTrigger()) {
      continue;  // a breakable part comes first on this line
    }
    const float gap = hit->distance - BallAuthor::kBallRadius;
    if (gap < kNearGap) {
      return Below::WallNear;
    }
    worst = Below::WallFar;
  }
  return worst;
}

void AutoPlayer::setFinger(engine::Engine& engine, bool down) {
  if (down == m_fingerDown) {
    return;
  }
  m_fingerDown = down;
  engine.input().queue({down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp,
                        engine::Key::Space, ScriptPlayer::kPressPoint});
}

bool AutoPlayer::click(engine::Engine& engine, const engine::Handle<engine::SceneObject>& control) {
  engine::SceneObject* c = control.get();
  return c != nullptr && c->activeInHierarchy() && engine.events().click(*c);
}

void AutoPlayer::findControls(engine::Engine& engine) {
  m_controlsFound = true;
  m_next = ScriptPlayer::findControl(engine, "Win", "next");
  m_restart = ScriptPlayer::findControl(engine, "GameOver", "restart");
  m_rateClose = ScriptPlayer::findControl(engine, "RateUs", "close");
}

void AutoPlayer::moveOn(engine::Engine& engine, bool finished) {
  if (finished) {
    ++m_levelsPassed;
    if (!click(engine, m_next)) {
      GlobalDataCenter& data = GlobalDataCenter::Instance();
      data.setLevel(data.level() + 1);
      m_refs.game->Restart();
    }
  } else {
    ++m_restarts;
    if (!click(engine, m_restart)) {
      m_refs.game->Restart();
    }
  }
}

void AutoPlayer::afterFrame(engine::Engine& engine) {
  GameController* game = m_refs.game;
  PlayerMover* mover = m_refs.mover;
  const engine::PhysicsWorld* world = engine.system<engine::PhysicsWorld>();
  if (game == nullptr || mover == nullptr || m_refs.ball == nullptr || world == nullptr) {
    return;
  }
  if (!m_controlsFound) {
    findControls(engine);
  }
  const double now = engine.time().timeAsDouble();
  click(engine, m_rateClose);

  const bool over = mover->IsKill() || game->finished();
  if (over) {
    setFinger(engine, false);
    if (m_actAt < 0.0) {
      m_actAt = now + kPause;
    } else if (now >= m_actAt) {
      m_actAt = -1.0;
      moveOn(engine, game->finished());
    }
    return;
  }
  m_actAt = -1.0;

  if (mover->IsStopping()) {
    setFinger(engine, false);  // halted on a wall: lift within the grace time
    return;
  }
  const FireBallProc* fire = game->fire();
  const PlayerController* body = m_refs.body;
  const bool onFire = body != nullptr && body->IsSuperTime() && fire != nullptr && fire->GetFill() > kFireLow;
  const Below below = lookDown(*world, onFire);
  if (m_fingerDown) {
    if (below == Below::WallNear) {
      setFinger(engine, false);
    }
    return;
  }
  const float rest = mover->CurAtkPos().y - mover->m_stepSize;
  const bool low = m_refs.ball->position().y - rest < kPressHeight;
  if (below != Below::WallNear && low) {
    setFinger(engine, true);
  }
}

}  // namespace app
