// Share results by the origin of the share.
#include "services/CallbackHandler.h"

#include "engine/core/Engine.h"
#include "services/UmSdk.h"
#include "ui/UIController.h"

ShareType CallbackHandler::shareType() {
  const engine::Engine* e = engine::Engine::current();
  return e != nullptr && e->id() == _engineId ? _shareType : ShareType::None;
}

void CallbackHandler::setShareType(ShareType type) {
  const engine::Engine* e = engine::Engine::current();
  _engineId = e != nullptr ? e->id() : 0;
  _shareType = type;
}

bool CallbackHandler::onMessage(std::string_view method, std::string_view argument) {
  if (method == "ShareSuc") {
    ShareSuc(argument);
  } else if (method == "ShareFail") {
    ShareFail(argument);
  } else {
    return false;
  }
  return true;
}

void CallbackHandler::ShareSuc(std::string_view) {
  switch (shareType()) {
    case ShareType::HomePage:
      UmSdk::Instance().ShareSuccess("Main");
      break;
    case ShareType::Continue:
    {
      UIController* ui = UIController::Instance();
      const bool resumed = ui != nullptr && ui->ContinueToGame();
      UmSdk::Instance().ShareSuccess("Death");
      if (resumed) {
        UmSdk::Instance().ContinueSuccess("Share");
      }
      break;
    }
    case ShareType::Clearing:
      UmSdk::Instance().ShareSuccess("Clearing");
      break;
    case ShareType::None:
      break;
  }
}

void CallbackHandler::ShareFail(std::string_view) {}
