// The interface as authored: the heads-up display, the game-over offer, the level-complete
// screen and the hub's routing between attempts, on the scene the game runs with.
#include "app/StateSnapshot.h"
#include "ball/PlayerMover.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/UIElement.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "flow/GameController.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

class Screens : public ::testing::Test {
 protected:
  void SetUp() override {
    refs = SceneAuthor::build(e);
    ui = refs.ui;
    hud = ui->MUiSettingView;
    fail = ui->MUiGameFailView;
    win = ui->MUiGameWinView;
    menu = ui->MMainMenuView;
    e.frame(kFrame);
  }
  void run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      e.frame(kFrame);
    }
  }
  engine::SceneObject& control(engine::Component& screen, const char* name) {
    engine::SceneObject* o = screen.object().find(name);
    return o != nullptr ? *o : *screen.object().find(std::string("Continue/") + name);
  }

  engine::Engine e;
  SceneRefs refs;
  UIController* ui = nullptr;
  UISettingView* hud = nullptr;
  UIGameFailView* fail = nullptr;
  UIGameWinView* win = nullptr;
  UIStartMenuView* menu = nullptr;
};

TEST_F(Screens, StartMenuIsShownAtStartOverThePlayField) {
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(fail->IsVisible());
  EXPECT_FALSE(win->IsVisible());
  const auto screens = app::StateSnapshot::screens(*ui);
  EXPECT_TRUE(screens["StartMenu"].get<bool>());
  EXPECT_FALSE(screens["GameOver"].get<bool>());
}

TEST_F(Screens, HudShowsLevelsProgressAndScore) {
  GlobalDataCenter::Instance().setLevel(7);
  hud->UpdateUI(0.25f, 12);
  EXPECT_EQ(hud->m_txtNumL->text, "7");
  EXPECT_EQ(hud->m_txtNumR->text, "8");
  EXPECT_FLOAT_EQ(hud->m_imgBar->fillAmount, 0.25f);
  EXPECT_EQ(hud->m_txtScore->text, "12");
  GlobalDataCenter::Instance().setLevel(1);
}

// The ring on its own, away from the game flow that feeds it every frame.
TEST(HudFireRing, ShowsEmptyAndEasesHalfwayEachFixedStep) {
  engine::Engine e;
  auto& root = e.scene().create("HUD");
  auto& hud = root.addComponent<UISettingView>();
  hud.m_circleBar = &e.scene().create("Ring", &root);
  hud.m_imgCircleBar = &hud.m_circleBar->addComponent<engine::Image>();
  hud.m_circleBar->setActive(false);
  e.frame(0.02);  // start-up, with the first fixed step
  hud.ShowFireBar(true, engine::Color::red());
  EXPECT_TRUE(hud.m_circleBar->activeSelf());
  EXPECT_EQ(hud.m_imgCircleBar->color, (engine::Color{1.0f, 0.0f, 0.0f, 0.85f}));
  EXPECT_FLOAT_EQ(hud.m_imgCircleBar->fillAmount, 0.0f);
  hud.UpdateFireBar(1.0f);
  std::vector<float> fills;
  for (int step = 0; step < 3; ++step) {
    e.frame(0.02);  // one fixed step each
    fills.push_back(hud.m_imgCircleBar->fillAmount);
  }
  EXPECT_NEAR(fills[0], 0.5f, 1e-5f);
  EXPECT_NEAR(fills[1], 0.75f, 1e-5f);
  EXPECT_NEAR(fills[2], 0.875f, 1e-5f);
  hud.ShowFireBar(true, engine::Color::white());  // only recolours a visible ring
  EXPECT_NEAR(hud.m_imgCircleBar->fillAmount, 0.875f, 1e-5f);
  EXPECT_EQ(hud.m_imgCircleBar->color, (engine::Color{1.0f, 1.0f, 1.0f, 0.85f}));
  hud.ShowFireBar(false, engine::Color::white());
  EXPECT_FALSE(hud.m_circleBar->activeSelf());
  EXPECT_FLOAT_EQ(hud.m_imgCircleBar->fillAmount, 0.0f);
  EXPECT_FLOAT_EQ(hud.m_targetCircleAmount, 0.0f);
}

// The previous run may have left a score in the store; every start clears it, and the display
// must show the cleared one, not what it read before.
TEST(HudAtLaunch, ShowsTheScoreTheStartClearedNotThePreviousRunsScore) {
  engine::Engine e;
  GlobalDataCenter::Instance().setScores(37);
  const SceneRefs refs = SceneAuthor::build(e);
  e.frame(kFrame);
  EXPECT_EQ(GlobalDataCenter::Instance().scores(), 0);
  EXPECT_EQ(refs.ui->MUiSettingView->m_txtScore->text, "0");
}

// Fire mode's start reads at a glance: the view flashes and the ring pulses from large.
TEST_F(Screens, FireStartFlashesTheViewAndPulsesTheRing) {
  engine::Image* flash = hud->m_imgFireFlash;
  ASSERT_NE(flash, nullptr);
  EXPECT_FALSE(flash->object().activeSelf());
  const float peak = flash->color.a;
  EXPECT_GT(peak, 0.3f);
  hud->ShowFireBar(true, engine::Color::red());
  const engine::UIElement& ring = *hud->m_circleBar->getComponent<engine::UIElement>();
  const float width = ring.rect.w;
  const float centre = ring.rect.x + 0.5f * ring.rect.w;
  hud->FireStart();
  EXPECT_TRUE(flash->object().activeSelf());
  EXPECT_FLOAT_EQ(flash->color.a, peak);
  EXPECT_FLOAT_EQ(ring.rect.w, width * UISettingView::kRingPulseScale);
  EXPECT_FLOAT_EQ(ring.rect.x + 0.5f * ring.rect.w, centre);  // grown about its centre
  run(0.2);
  EXPECT_LT(flash->color.a, peak);
  EXPECT_GT(flash->color.a, 0.0f);
  EXPECT_LT(ring.rect.w, width * UISettingView::kRingPulseScale);
  EXPECT_GT(ring.rect.w, width);
  run(0.4);
  EXPECT_FALSE(flash->object().activeSelf());
  EXPECT_FLOAT_EQ(flash->color.a, peak);  // ready for the next start
  EXPECT_FLOAT_EQ(ring.rect.w, width);
}

// Painting the ring's pictures at every size the pulse passes through cost milliseconds a frame:
// they are painted at a few sizes, each shown shrunk by under a tenth, and at the ring's own size
// once it settles.
TEST_F(Screens, TheRingsPulsePaintsItsPicturesAtAFewSizesNeverShrunkMuch) {
  hud->ShowFireBar(true, engine::Color::red());
  std::vector<std::pair<engine::UIElement*, engine::Image*>> pictures;
  for (engine::UIElement* element : hud->m_circleBar->getComponentsInChildren<engine::UIElement>(true)) {
    if (auto* image = element->object().getComponent<engine::Image>(); image != nullptr && image->drawn) {
      pictures.emplace_back(element, image);
    }
  }
  ASSERT_FALSE(pictures.empty());
  constexpr float kPixels = 540.0f;  // a window's width; only the ratios matter
  const float settled = pictures.front().first->rect.w * kPixels;
  hud->FireStart();
  std::set<int> painted;
  int frames = 0;
  for (; frames < 400 && pictures.front().first->rect.w * kPixels > settled + 1e-3f; ++frames) {
    const float scale = pictures.front().first->rect.w * kPixels / settled;
    for (const auto& [element, image] : pictures) {
      EXPECT_GE(image->drawnOversize, 1.0f);
      EXPECT_LE(image->drawnOversize, 1.1f + 1e-4f) << "shown shrunk by more than a tenth";
      // Each painting the pulse shows was named ahead, so the renderer has it painted already.
      const float paintedAt = scale * image->drawnOversize;
      EXPECT_TRUE(std::abs(paintedAt - 1.0f) < 1e-3f ||
                  std::any_of(image->drawnAhead.begin(), image->drawnAhead.end(),
                              [&](float q) { return std::abs(q - paintedAt) < 1e-3f; }))
          << "painted at " << paintedAt << " of its size";
    }
    painted.insert(static_cast<int>(std::lround(pictures.front().first->rect.w * kPixels *
                                                pictures.front().second->drawnOversize)));
    e.frame(1.0 / 240.0);  // the many frames of an uncapped window
  }
  EXPECT_GT(frames, 50);
  EXPECT_LE(painted.size(), 8u) << "sizes painted over " << frames << " frames";
  for (const auto& [element, image] : pictures) {
    EXPECT_EQ(image->drawnOversize, 1.0f) << "settled: painted at its own size";
  }
}

TEST_F(Screens, HudTintKeepsEachImagesAlpha) {
  auto* back = hud->m_core->find("BarBack")->getComponent<engine::Image>();
  back->color.a = 0.5f;
  hud->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(back->color, (engine::Color{0.0f, 1.0f, 0.0f, 0.5f}));
}

TEST_F(Screens, GameOverWithoutContinueShowsRestartAndNoNoThanks) {
  fail->Show(false, 5);
  EXPECT_TRUE(fail->m_restart->activeSelf());
  EXPECT_FALSE(fail->m_continue->activeSelf());
  EXPECT_FALSE(fail->m_noThanks->activeSelf());
  run(2.0);
  EXPECT_FALSE(fail->m_noThanks->activeSelf()) << "there is no offer to decline";
  EXPECT_EQ(fail->m_txtScores->text, "5");  // counted up within 0.4 s
}

// "NO THANKS" declines a running offer; next to "RESTART", once the offer is over, it would do
// nothing.
TEST_F(Screens, NoThanksShowsWhileTheOfferRunsAndGoesWithIt) {
  for (const bool decline : {false, true}) {
    SCOPED_TRACE(decline ? "declined" : "ran out");
    fail->ShowContinueCount = 3;  // the next offer is the share offer, which needs no video
    fail->Show(true, 4);
    ASSERT_TRUE(fail->m_continue->activeSelf());
    run(1.3);
    EXPECT_FALSE(fail->m_noThanks->activeSelf());
    run(0.2);
    EXPECT_TRUE(fail->m_noThanks->activeSelf());
    if (decline) {
      fail->onClickContinueCancel();
    } else {
      run(5.2);  // past the 6.5 s offer
    }
    EXPECT_TRUE(fail->m_restart->activeSelf());
    EXPECT_FALSE(fail->m_continue->activeSelf());
    EXPECT_FALSE(fail->m_noThanks->activeSelf());
    fail->Hide();
  }
}

TEST_F(Screens, WithoutAVideoOnlyTheFourthOfferIsMadeAsAShare) {
  for (int crash = 1; crash <= 4; ++crash) {
    fail->Show(true, 3);
    const bool share = crash == 4;
    EXPECT_EQ(fail->m_continue->activeSelf(), share) << "crash " << crash;
    EXPECT_EQ(fail->m_restart->activeSelf(), !share) << "crash " << crash;
  }
  EXPECT_TRUE(fail->ShareContinueBtn->object().activeSelf());
  EXPECT_FALSE(fail->videoContinueBtn->object().activeSelf());
  EXPECT_EQ(fail->ShowContinueCount, 0);
  // The countdown reads 6 at once and 0 in its last second; at 6.5 s the restart replaces it.
  e.frame(kFrame);
  EXPECT_EQ(fail->ShareTime->text, "6");
  run(5.9);
  EXPECT_EQ(fail->ShareTime->text, "0");
  EXPECT_TRUE(fail->m_continue->activeSelf());
  run(0.7);
  EXPECT_FALSE(fail->m_continue->activeSelf());
  EXPECT_TRUE(fail->m_restart->activeSelf());
  EXPECT_FLOAT_EQ(fail->m_timeShow, -1.0f);
}

TEST_F(Screens, LevelCompleteNamesTheLevelAndSharesFromLevelFive) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  data.setLevel(4);
  win->Show(4);
  EXPECT_EQ(win->m_txtComplete->text, "Level4\nCOMPLETED!");
  EXPECT_FALSE(win->Share->activeSelf());
  data.setLevel(5);
  win->Show(5);
  EXPECT_TRUE(win->Share->activeSelf());
  win->onClickInstagram();
  EXPECT_FALSE(win->Share->activeSelf());
  data.setLevel(1);
}

// The finish stays in full view: no dim over it, and the win throws a burst of its own.
TEST_F(Screens, LevelCompleteLeavesTheFinishUndimmedAndThrowsItsBurst) {
  const auto* panel = win->object().getComponent<engine::Image>();
  ASSERT_NE(panel, nullptr) << "the screen still takes presses off the play field";
  EXPECT_EQ(panel->color.a, 0.0f);
  ASSERT_FALSE(win->m_burst.empty());
  for (const engine::ParticleSystem* burst : win->m_burst) {
    EXPECT_EQ(burst->particleCount(), 0u);
  }
  win->Show(1);
  run(0.1);
  for (const engine::ParticleSystem* burst : win->m_burst) {
    EXPECT_GT(burst->particleCount(), 20u);
  }
  EXPECT_GT(fail->object().getComponent<engine::Image>()->color.a, 0.5f) << "the game-over screen keeps its dim";
}

TEST_F(Screens, RestartKeepsTheLevelAndNextRaisesIt) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  data.setLevel(2);
  data.setScores(9);
  ui->onClickRestart();
  EXPECT_EQ(data.level(), 2);
  EXPECT_EQ(hud->m_txtScore->text, "0");
  EXPECT_TRUE(menu->IsVisible());
  win->Show(2);
  ui->onClickNext();
  EXPECT_EQ(data.level(), 3);
  EXPECT_FALSE(win->IsVisible());
  EXPECT_EQ(hud->m_txtScore->text, "9");  // the score carries over
  EXPECT_EQ(hud->m_txtNumL->text, "3");
  data.setLevel(1);
  data.setScores(0);
}

TEST_F(Screens, ContinueToGameHidesTheGameOverScreenWithoutTheMenu) {
  menu->Hide();
  refs.mover->PresseMove(true);
  refs.mover->BossEnemyEnter();  // a press straight into a wall: the ball dies
  ASSERT_TRUE(refs.game->CrashPending());
  fail->Show(true, 1);
  EXPECT_TRUE(ui->ContinueToGame());
  EXPECT_FALSE(fail->IsVisible());
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(fail->ShowContinueCount, 0);
  EXPECT_TRUE(refs.game->continued());
  EXPECT_FALSE(refs.game->CrashPending());
}

// A stored level at the largest integer must not overflow into a negative next level.
TEST_F(Screens, LevelAtTheLargestIntegerStaysThereWhenMovingOn) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  const int top = std::numeric_limits<int>::max();
  data.setLevel(top);
  hud->UpdateUI(0.0f, 0);
  EXPECT_EQ(hud->m_txtNumR->text, std::to_string(top));
  win->Show(top);
  ui->onClickNext();
  EXPECT_EQ(data.level(), top);
  EXPECT_EQ(hud->m_txtNumL->text, std::to_string(top));
  EXPECT_EQ(hud->m_txtNumR->text, std::to_string(top));
  EXPECT_GT(refs.game->LevelEnemyCount, 0);
  data.setLevel(1);
}

TEST_F(Screens, DebugLabelHoldsAtMostThirtyFiveLines) {
  engine::Text* label = ui->m_txtDebug;
  label->text.clear();
  ui->m_txtDebugLines = 0;
  for (int i = 1; i <= 35; ++i) {
    ui->DebugOut("line " + std::to_string(i));
  }
  EXPECT_EQ(std::count(label->text.begin(), label->text.end(), '\n'), 35);
  ui->DebugOut("line 36");
  EXPECT_EQ(label->text, "line 36\n");
}

TEST_F(Screens, SettingsPanelClosesWheneverTheMenuShows) {
  menu->onClickSettings();
  EXPECT_TRUE(menu->m_settings->activeSelf());
  menu->Show(true);
  EXPECT_FALSE(menu->m_settings->activeSelf());
}

}  // namespace
