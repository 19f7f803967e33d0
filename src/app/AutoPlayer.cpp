// The bot's look down the ball's line and its finger.
#include "app/AutoPlayer.h"

#include "app/ScriptPlayer.h"
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "engine/physics/Collider.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameController.h"
#include "scene/BallAuthor.h"
#include "scene/LevelAuthor.h"
#include "state/GlobalDataCenter.h"

#include <array>

namespace app {
namespace {

constexpr int kPartLayer = LevelAuthor::kPartLayer;
constexpr int kFinishLayer = LevelAuthor::kFinishLayer;
/// How far down the bot looks, world units: past the figure under the ball's rest height and
/// the next one. A longer ray only tests more parts.
constexpr float kLookDistance = 1.0f;
/// A wall whose top is closer than this below the ball's bottom is near: the finger comes up
/// (the lift reaches the ball a frame or two later, up to 0.24 units further down).
constexpr float kNearGap = 0.3f;
/// The bot presses only while the ball is this close above its rest height, so the column has
/// little time to turn a wall under it before it arrives.
constexpr float kPressHeight = 0.35f;
/// While the fire meter charges, every moment spent bouncing drains it: the bot then presses at
/// any height of the bounce once the way down is clear, to keep the streak going.
constexpr float kStreakPressHeight = 1.2f;
/// A surface less than this below the rest height belongs to the figure the ball rests on (its top
/// lies 0.13 to 0.15 down, the next figure's 0.28 further).
constexpr float kUnderRest = 0.3f;
/// Below this fill fire mode is about to end, and walls are walls again.
constexpr float kFireLow = 0.15f;
/// Rays down the ball's line: its centre and two points a little outside its sides along x, the
/// way the turning column carries the parts under the ball, so a wall edge about to clip the ball
/// is seen.
constexpr float kSide = 1.25f * BallAuthor::kBallRadius;
constexpr std::array<engine::Vec3, 3> kRayOffsets{{{0.0f, 0.0f, 0.0f}, {kSide, 0.0f, 0.0f}, {-kSide, 0.0f, 0.0f}}};

}  // namespace

AutoPlayer::View AutoPlayer::lookDown(const engine::PhysicsWorld& world, bool fire) const {
  const engine::Vec3 centre = m_refs.ball->position();
  const float rest = m_refs.mover->CurAtkPos().y - m_refs.mover->m_stepSize;
  const std::uint32_t mask = engine::PhysicsWorld::layerBit(kPartLayer) | engine::PhysicsWorld::layerBit(kFinishLayer);
  View view;
  for (std::size_t i = 0; i < kRayOffsets.size(); ++i) {
    const engine::Vec3 origin = centre + kRayOffsets[i];
    const auto hit = world.raycast(origin, engine::Vec3{0.0f, -1.0f, 0.0f}, kLookDistance, mask);
    if (!hit || hit->object == nullptr) {
      continue;
    }
    const bool finish = hit->object->layer() == kFinishLayer;
    const bool wall = !finish && !fire && hit->collider != nullptr && !hit->collider->isTrigger();
    // How far below the rest height the surface lies: the figure the ball rests on has its top
    // just under it, the next one a whole step further down.
    const float drop = rest - (origin.y - hit->distance);
    const bool underRest = drop < kUnderRest;
    if (wall) {
      view.wallUnderRest = view.wallUnderRest || underRest;
      view.wallNear = view.wallNear || hit->distance - BallAuthor::kColliderHalfSize < kNearGap;
    } else if (i == 0 && (finish || underRest)) {
      view.breakableUnderRest = true;
    }
  }
  return view;
}

void AutoPlayer::setFinger(engine::Engine& engine, bool down) {
  if (down == m_fingerDown) {
    return;
  }
  m_fingerDown = down;
  engine.input().queue({down ? engine::InputEvent::Type::PointerDown : engine::InputEvent::Type::PointerUp,
                        {}, ScriptPlayer::kPressPoint});
}

bool AutoPlayer::click(engine::Engine& engine, const engine::Handle<engine::SceneObject>& control) {
  engine::SceneObject* c = control.get();
  return c != nullptr && c->activeInHierarchy() && engine::EventSystem::of(engine).click(*c);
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
      data.setLevel(data.nextLevel());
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
  if (m_fingerDown) {
    if (lookDown(*world, onFire).wallNear) {
      setFinger(engine, false);
    }
    return;
  }
  const float rest = mover->CurAtkPos().y - mover->m_stepSize;
  const bool charging = fire != nullptr && fire->IsAccFire();
  if (m_refs.ball->position().y - rest >= (charging ? kStreakPressHeight : kPressHeight)) {
    return;  // too high to press; no need to look
  }
  const View view = lookDown(*world, onFire);
  if (view.breakableUnderRest && !view.wallUnderRest) {
    setFinger(engine, true);
  }
}

}  // namespace app
