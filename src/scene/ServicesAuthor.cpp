// The share result receiver and the ranking buttons, as authored.
#include "scene/ServicesAuthor.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiKit.h"
#include "services/CallbackHandler.h"
#include "services/TestRanking.h"
#include "ui/UIController.h"
#include "ui/UIStartMenuView.h"

namespace {
constexpr engine::Color kButton{1.0f, 0.78f, 0.18f, 1.0f};
constexpr engine::Color kButtonText{0.12f, 0.1f, 0.16f, 1.0f};
/// Under the title, left and right of the ball's line, clear of the menu's other controls.
constexpr engine::Rect kRankingRect{0.04f, 0.32f, 0.22f, 0.05f};
constexpr engine::Rect kAchievementRect{0.74f, 0.32f, 0.22f, 0.05f};
}  // namespace

void ServicesAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  scene.create(kShareCallbackObject).addComponent<CallbackHandler>();

  if (refs.ui == nullptr || refs.ui->MMainMenuView == nullptr) {
    return;
  }
  engine::SceneObject& menu = refs.ui->MMainMenuView->object();
  auto& ranking = menu.addComponent<TestRanking>();
  ranking.rankind = &engine::UiKit::button(scene, menu, "rankind", kRankingRect, "RANKING", kButton, kButtonText);
  ranking.achievement =
      &engine::UiKit::button(scene, menu, "achievement", kAchievementRect, "AWARDS", kButton, kButtonText);
}
