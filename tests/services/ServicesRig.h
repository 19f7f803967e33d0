// The game's scene on a scripted native side, with the trace kept as JSON objects: what the ad and
// share facade and the analytics reporter send and receive, as a run would.
#pragma once

#include "engine/native/DesktopBridge.h"
#include "engine/core/Engine.h"
#include "engine/native/ScriptedAdSide.h"
#include "ball/PlayerMover.h"
#include "flow/GameController.h"
#include "scene/SceneAuthor.h"
#include "scene/ServicesAuthor.h"
#include "services/ADVideoID.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ServicesRig : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit ServicesRig(std::filesystem::path dataDir = {}) : e(config(std::move(dataDir))) {}

  void SetUp() override {
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      engine::Json line = fields;
      line["ev"] = ev;
      lines.push_back(std::move(line));
    });
    e.log().addSink([this](engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
    GlobalDataCenter::Instance().setLevel(1);
    auto side = std::make_unique<engine::ScriptedAdSide>(e, settings());
    scripted = side.get();
    e.addSystem(std::make_unique<engine::DesktopBridge>(std::move(side)));
    refs = SceneAuthor::build(e);
    game = refs.game;
    ui = refs.ui;
    fail = ui->MUiGameFailView;
    e.frame(kFrame);
  }

  static engine::EngineConfig config(std::filesystem::path dataDir) {
    engine::EngineConfig c;
    c.dataDir = std::move(dataDir);
    return c;
  }
  static engine::NativeAdSettings settings() {
    engine::NativeAdSettings s;
    s.shareClasses = {"com.pellet.plays.drift.tumbleorb.CommonCoreUtil", "com.common.core.CommonCoreUtil"};
    s.shareTarget = ServicesAuthor::kShareCallbackObject;
    return s;
  }

  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      e.frame(kFrame);
    }
  }
  /// Plays for `seconds`: the play-time clock runs as after a press.
  void play(double seconds) {
    game->IsBattle = true;
    run(seconds);
  }
  /// A crash (a press straight into a wall), then the game-over screen with its continue offer
  /// when `canContinue` (made here, since the attempt has smashed too little to earn one).
  void crash(bool canContinue = true) {
    if (!refs.mover->IsKill()) {
      refs.mover->PresseMove(true);
      refs.mover->BossEnemyEnter();
      run(static_cast<double>(GameController::kDeathBeat) + 0.05);  // the screen the crash opens, with no offer
    }
    ui->ShowGameOver(canContinue, 10);
  }
  bool offerShown() const {
    const engine::SceneObject* cont = fail->object().find("Continue");
    return fail->IsVisible() && cont != nullptr && cont->activeSelf();
  }

  /// The trace lines of kind `ev` whose fields include every field of `match`.
  std::vector<engine::Json> traced(const std::string& ev, const engine::Json& match = engine::Json::object()) const {
    std::vector<engine::Json> out;
    for (const auto& l : lines) {
      if (l["ev"] != ev) {
        continue;
      }
      bool all = true;
      for (const auto& [k, v] : match.items()) {
        all = all && l.contains(k) && l[k] == v;
      }
      if (all) {
        out.push_back(l);
      }
    }
    return out;
  }
  std::size_t shows(int id) const {
    return traced("native", {{"method", "ShowAD"}, {"args", engine::Json::array({id})}}).size();
  }
  std::size_t events(const char* name) const { return traced("analytics", {{"name", name}}).size(); }
  std::size_t continues() const { return traced("game", {{"op", "Continue"}}).size(); }

  engine::Engine e;
  std::vector<engine::Json> lines;
  std::vector<std::string> logs;
  engine::ScriptedAdSide* scripted = nullptr;
  SceneRefs refs;
  GameController* game = nullptr;
  UIController* ui = nullptr;
  UIGameFailView* fail = nullptr;
};
