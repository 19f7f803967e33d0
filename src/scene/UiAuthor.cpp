// The interface as authored: a full-screen play field carrying the relay, under the screens.
#include "scene/UiAuthor.h"

#include "engine/Engine.h"
#include "engine/EventTrigger.h"
#include "flow/GameController.h"
#include "engine/UIElement.h"
#include "flow/IPointerEventHandler.h"
#include "ui/UIController.h"
#include "ui/UISelectView.h"
#include "ui/UISettingView.h"

void UiAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  refs.canvas = &scene.create("Canvas");

  // The play field comes first among the canvas's children, so every screen lies above it.
  refs.playField = &scene.create("PlayField", refs.canvas);
  refs.playField->addComponent<engine::UIElement>();
  refs.relay = &refs.playField->addComponent<IPointerEventHandler>();
  // A press on the play field also hides the start menu (onClick), after the relay has started
  // the drive.
  refs.playField->addComponent<engine::EventTrigger>().addPointerDown([](const engine::PointerEventData&) {
    if (GameController* game = GameController::Instance()) {
      game->onClick(true);
    }
  });

  engine::SceneObject& hudObject = scene.create("HUD", refs.canvas);
  auto& hud = hudObject.addComponent<UISettingView>();
  engine::SceneObject& selectObject = scene.create("SelectBall", refs.canvas);
  auto& select = selectObject.addComponent<UISelectView>();
  selectObject.setActive(false);

  engine::SceneObject& hubObject = scene.create("UI", refs.canvas);
  refs.ui = &hubObject.addComponent<UIController>();
  refs.ui->MUiSettingView = &hud;
  refs.ui->MUISelectView = &select;
}
