// A small scene for the ball's tests: the authored ball on real physics, a game controller to
// receive its crashes, a sound player, and a record of the trace lines they write.
#pragma once

#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "effects/AudioController.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "flow/GameController.h"
#include "scene/BallAuthor.h"
#include "state/GlobalDataCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace balltest {

constexpr double kFrame = 1.0 / 60.0;

class BallRig : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalDataCenter& data = GlobalDataCenter::Instance();
    data.setLevel(1);
    data.setMuteVibro(true);
    data.SetParam("SelectBall", 0);
    e.addSystem(std::make_unique<engine::PhysicsWorld>()).setGravity(engine::Vec3{0.0f, -9.81f, 0.0f});
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      lines.emplace_back(std::string(ev), fields);
    });
    e.scene().create("Audio").addComponent<AudioController>();
    BallAuthor::build(e, refs);
    auto& gameObj = e.scene().create("GameController");
    gameObj.setActive(false);
    game = &gameObj.addComponent<GameController>();
    game->MPlayerMover = refs.mover;
    gameObj.setActive(true);
    mover = refs.mover;
    body = refs.body;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      e.frame(kFrame);
    }
  }
  /// Frames for about `seconds` of game time.
  void runFor(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
  float now() const { return e.time().time(); }
  engine::Vec3 ballPos() const { return refs.ball->position(); }

  /// Trace lines of kind `ev` whose `key` is `value` ("game"/"op"/"onCrash", "sound"/"name"/"jump").
  std::size_t count(const std::string& ev, const std::string& key, const std::string& value) const {
    std::size_t n = 0;
    for (const auto& [kind, fields] : lines) {
      if (kind == ev && fields.contains(key) && fields[key] == value) {
        ++n;
      }
    }
    return n;
  }
  std::size_t crashes() const { return count("game", "op", "onCrash"); }
  std::size_t jumps() const { return count("sound", "name", "jump"); }

  /// Root objects called `name` (template copies such as puffs).
  std::size_t roots(const std::string& name) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < e.scene().rootCount(); ++i) {
      if (e.scene().root(i)->name() == name) {
        ++n;
      }
    }
    return n;
  }

  std::vector<std::pair<std::string, engine::Json>> lines;  // declared before e: outlives it
  engine::Engine e;
  SceneRefs refs;
  GameController* game = nullptr;
  PlayerMover* mover = nullptr;
  PlayerController* body = nullptr;
};

}  // namespace balltest
