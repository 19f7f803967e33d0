// The share result receiver and the ranking buttons, as authored.
#include "scene/ServicesAuthor.h"

#include "engine/core/Engine.h"
#include "scene/UiLook.h"
#include "services/CallbackHandler.h"
#include "services/TestRanking.h"
#include "ui/UIController.h"
#include "ui/UIStartMenuView.h"

namespace {
/// Under the title, left and right of the ball's line, clear of the menu's other controls.
constexpr engine::Rect kRankingRect{0.03f, 0.31f, 0.31f, 0.06f};
constexpr engine::Rect kAchievementRect{0.66f, 0.31f, 0.31f, 0.06f};
}  // namespace

void ServicesAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  scene.create(kShareCallbackObject).addComponent<CallbackHandler>();

  if (refs.ui == nullptr || refs.ui->MMainMenuView == nullptr) {
    return;
  }
  engine::SceneObject& menu = refs.ui->MMainMenuView->object();
  auto& ranking = menu.addComponent<TestRanking>();
  ranking.rankind =
      &UiLook::makeButton(scene, menu, "rankind", kRankingRect, "RANKING", UiLook::Kind::Primary, Icon::Trophy);
  ranking.achievement =
      &UiLook::makeButton(scene, menu, "achievement", kAchievementRect, "AWARDS", UiLook::Kind::Primary, Icon::Award);
}
