// Choosing a ball.
#include "ui/SelectItem.h"

#include "ball/PlayerController.h"
#include "engine/ui/Button.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"
#include "flow/GameController.h"

void SelectItem::start() {
  toggle = getComponent<engine::Toggle>();
  if (toggle != nullptr) {
    // Switching off is the group's doing when another ball is chosen: nothing to do then.
    toggle->addListener([this](bool on) {
      if (on) {
        Select();
      }
    });
  }
}

void SelectItem::Select() {
  GameController* game = GameController::Instance();
  if (game != nullptr && game->MPlayerController != nullptr) {
    game->MPlayerController->SetBall(ID);
  }
}

void SelectItem::remapReferences(const engine::CloneMap& map) {
  SelectBtn = map.map(SelectBtn);
  toggle = map.map(toggle);
}
