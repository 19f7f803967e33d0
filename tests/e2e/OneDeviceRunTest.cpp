// The whole game with the keyboard alone, and with the gamepad alone, in-process and headless:
// every screen reached and left through the focus (arrows or D-pad to move, Return or A to
// activate, Escape or B to close), a level played with the one touch (Space or A), a crash with a
// continue through the house video, a restart, and Escape on the start menu to quit. No pointer
// event and no direct click is used.
#include "app/GameSession.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/native/HouseAdSide.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameController.h"
#include "level/LevelController.h"
#include "state/GlobalDataCenter.h"
#include "support/TempDir.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using engine::InputEvent;
using engine::SceneObject;

/// The names one device uses for each job.
struct Device {
  const char* name;
  InputEvent::Type down;
  InputEvent::Type up;
  const char* activate;
  const char* touch;
  const char* close;
  const char* dirUp;
  const char* dirDown;
  const char* dirLeft;
  const char* dirRight;
};

const Device kKeyboard{"Keyboard", InputEvent::Type::KeyDown, InputEvent::Type::KeyUp, "return", "space",
                       "escape", "up", "down", "left", "right"};
const Device kGamepad{"Gamepad", InputEvent::Type::PadDown, InputEvent::Type::PadUp, "a", "a", "b",
                      "dpup", "dpdown", "dpleft", "dpright"};

/// A level of `length` figures whose first `clear` have no wall part and the rest are walled.
EnemyConfig column(int length, int clear) {
  EnemyConfig c;
  c.length = length;
  c.startEmpty = clear;
  c.fillMain = 100;
  c.sectorFill = 100;
  return c;
}

class OneDeviceRun : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    app::Options options;
    options.headless = true;
    options.seconds = 1e6;
    options.dataDir = m_dir.path();
    options.ads = app::AdsMode::Desktop;  // house ads, house video and the local boards
    options.adsGiven = true;
    std::string error;
    m_session = app::GameSession::create(options, error);
    ASSERT_NE(m_session, nullptr) << error;
    LevelController& level = *m_session->refs().level;
    level.m_settings = {column(10, 10)};  // the first level has no wall: a held touch finishes it
    level.m_selectLevel = 0;
    step(1);
  }

  engine::Engine& e() { return m_session->engine(); }
  UIController& ui() { return *m_session->refs().ui; }
  void step(int frames) {
    for (int i = 0; i < frames; ++i) {
      m_session->stepHeadless();
    }
  }
  void send(InputEvent::Type type, const char* name) { e().input().queue({type, name, {}}); }
  void tap(const char* name) {
    send(GetParam().down, name);
    step(1);
    send(GetParam().up, name);
    step(1);
  }
  SceneObject* control(const char* screen, const char* name) {
    return app::ScriptPlayer::findControl(e(), screen, name);
  }
  SceneObject* houseCard() {
    engine::Scene& scene = e().scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      if (scene.root(i)->name() == engine::HouseAdSide::kCardName && scene.root(i)->activeInHierarchy()) {
        return scene.root(i);
      }
    }
    return nullptr;
  }
  engine::Vec2 centre(const SceneObject* o) {
    if (o == nullptr) {
      return engine::EventSystem::of(e()).touchPoint;
    }
    const engine::Rect r = o->getComponent<engine::UIElement>()->rect;
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  /// Moves the focus onto `target` (nullptr: the play field) with direction presses only, each
  /// towards the target from where the focus is; answers whether it got there.
  bool focusOn(const SceneObject* target) {
    for (int i = 0; i < 24; ++i) {
      const SceneObject* now = engine::EventSystem::of(e()).focused();
      if (now == target && engine::EventSystem::of(e()).focusVisible()) {
        return true;
      }
      const engine::Vec2 d = centre(target) - centre(now);
      const Device& dev = GetParam();
      if (std::abs(d.y) >= std::abs(d.x) * 0.5625f) {
        tap(d.y < 0.0f ? dev.dirUp : dev.dirDown);
      } else {
        tap(d.x < 0.0f ? dev.dirLeft : dev.dirRight);
      }
    }
    return false;
  }
  /// Focuses the control and activates it.
  void use(const char* screen, const char* name) {
    SceneObject* c = control(screen, name);
    ASSERT_NE(c, nullptr) << screen << "." << name;
    ASSERT_TRUE(focusOn(c)) << "the focus never reached " << screen << "." << name;
    tap(GetParam().activate);
  }
  void activateFocused(const char* screen, const char* name) {
    ASSERT_EQ(engine::EventSystem::of(e()).focused(), control(screen, name)) << "expected the focus on " << screen << "." << name;
    tap(GetParam().activate);
  }
  /// Holds the one touch until `done` holds (at most `frames`), then lets go.
  template <class Pred>
  bool holdUntil(int frames, Pred done) {
    send(GetParam().down, GetParam().touch);
    bool ok = false;
    for (int i = 0; i < frames && !ok; ++i) {
      step(1);
      ok = done();
    }
    send(GetParam().up, GetParam().touch);
    step(1);
    return ok;
  }

  testing_support::TempDir m_dir;
  std::unique_ptr<app::GameSession> m_session;
};

TEST_P(OneDeviceRun, PlaysAndGoesThroughEveryScreen) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  GameController& game = *m_session->refs().game;
  ASSERT_TRUE(ui().MMainMenuView->IsVisible());

  // Settings panel: both switches on and off again, then closed.
  use("StartMenu", "settings");
  ASSERT_TRUE(ui().MMainMenuView->m_settings->activeSelf());
  use("StartMenu", "m_sfxMute");
  EXPECT_TRUE(data.muteSFX());
  tap(GetParam().activate);
  EXPECT_FALSE(data.muteSFX());
  use("StartMenu", "m_vibroMute");
  EXPECT_TRUE(data.muteVibro());
  tap(GetParam().activate);
  EXPECT_FALSE(data.muteVibro());
  tap(GetParam().close);
  EXPECT_FALSE(ui().MMainMenuView->m_settings->activeSelf());
  EXPECT_FALSE(engine::EventSystem::of(e()).quitRequested());

  // Rate-us: the focus starts on its first star; four stars, then rate.
  use("StartMenu", "rate");
  ASSERT_TRUE(ui().MUiMaskView->IsVisible());
  EXPECT_EQ(engine::EventSystem::of(e()).focused(), control("RateUs", "star1"));
  use("RateUs", "star4");
  EXPECT_EQ(ui().MUiMaskView->starCount, 4);
  use("RateUs", "rate");
  EXPECT_FALSE(ui().MUiMaskView->IsVisible());
  EXPECT_TRUE(data.IsSubmitComment());

  // Ball selection: the focus passes over locked balls; closed with the close key.
  use("StartMenu", "SelectViewBtn");
  ASSERT_TRUE(ui().MUISelectView->IsVisible());
  EXPECT_EQ(engine::EventSystem::of(e()).focused(), control("SelectBall", "ball0"));
  tap(GetParam().dirRight);  // ball 1 is locked at level 1: nowhere to go but down to the close
  EXPECT_NE(engine::EventSystem::of(e()).focused(), control("SelectBall", "ball1"));
  tap(GetParam().close);
  EXPECT_FALSE(ui().MUISelectView->IsVisible());

  // Both local boards: one closed with the close key, one with its own control.
  use("StartMenu", "rankind");
  ASSERT_NE(houseCard(), nullptr);
  tap(GetParam().close);
  step(1);
  EXPECT_EQ(houseCard(), nullptr);
  use("StartMenu", "achievement");
  ASSERT_NE(houseCard(), nullptr);
  activateFocused("HouseAd", "Close");
  step(1);
  EXPECT_EQ(houseCard(), nullptr);

  // Play: back on the play field, the one touch hides the menu and drives to the finish.
  ASSERT_TRUE(focusOn(nullptr));
  ASSERT_TRUE(holdUntil(900, [&] { return ui().MUiGameWinView->IsVisible(); }));
  EXPECT_FALSE(ui().MMainMenuView->IsVisible());
  EXPECT_TRUE(game.IsBattle);
  EXPECT_GE(game.BannerBattleCount, 1);
  EXPECT_EQ(game.CurKillCount, 10);

  // Level complete: the focus is on NEXT; the next level has walls after its first 16 figures.
  m_session->refs().level->m_settings = {column(20, 16)};
  activateFocused("Win", "next");
  ASSERT_EQ(data.level(), 2);
  ASSERT_TRUE(ui().MMainMenuView->IsVisible());

  // Crash past a fifth of the column: a continue by the house video, once it has loaded.
  ASSERT_TRUE(focusOn(nullptr));
  ASSERT_TRUE(holdUntil(900, [&] { return ui().MUiGameFailView->IsVisible(); }));
  ASSERT_TRUE(ui().MUiGameFailView->videoContinueBtn->object().activeInHierarchy())
      << game.CurKillCount << "/" << game.LevelEnemyCount << " continue " << ui().MUiGameFailView->m_continue->activeSelf();
  activateFocused("GameOver", "videoContinueBtn");
  ASSERT_NE(houseCard(), nullptr);
  step(static_cast<int>(5.2 * 60));  // the video runs to its end
  activateFocused("HouseAd", "Skip");
  step(2);
  EXPECT_EQ(houseCard(), nullptr);
  EXPECT_FALSE(ui().MUiGameFailView->IsVisible());
  EXPECT_TRUE(game.continued());

  // A second crash offers no continue: the focus is on RESTART, which shows the start menu.
  ASSERT_TRUE(holdUntil(900, [&] { return ui().MUiGameFailView->IsVisible(); }));
  step(90);  // the no-thanks control shows after 1.4 s; the focus stays on restart
  activateFocused("GameOver", "restart");
  EXPECT_FALSE(ui().MUiGameFailView->IsVisible());
  EXPECT_TRUE(ui().MMainMenuView->IsVisible());

  // The boards show what the run earned: its crashes' scores and its awards.
  use("StartMenu", "rankind");
  ASSERT_NE(houseCard(), nullptr);
  const std::string ranking = houseCard()->find("Body")->getComponent<engine::Text>()->text;
  EXPECT_NE(ranking.find("1. LEVEL 2, "), std::string::npos) << ranking;
  tap(GetParam().close);
  step(1);
  use("StartMenu", "achievement");
  ASSERT_NE(houseCard(), nullptr);
  const std::string awards = houseCard()->find("Body")->getComponent<engine::Text>()->text;
  for (const char* title : {"FIRST SMASH", "A LEVEL WITHOUT A CONTINUE"}) {
    EXPECT_NE(awards.find(std::string("[X] ") + title), std::string::npos) << awards;
  }
  tap(GetParam().close);
  step(1);
  ASSERT_EQ(houseCard(), nullptr);

  // On the start menu the close key quits from the keyboard; B on a gamepad does nothing.
  tap(GetParam().close);
  EXPECT_EQ(engine::EventSystem::of(e()).quitRequested(), GetParam().down == InputEvent::Type::KeyDown);
}

INSTANTIATE_TEST_SUITE_P(Devices, OneDeviceRun, ::testing::Values(kKeyboard, kGamepad),
                         [](const ::testing::TestParamInfo<Device>& i) { return std::string(i.param.name); });

}  // namespace
