// Share results by the origin of the share.
#include "services/CallbackHandler.h"

#include "engine/core/Engine.h"
#include "services/UmSdk.h"
#include "ui/UIController.h"

#include <memory>

namespace {

/// The origin of the share in progress, kept by the running engine: a new run starts from None.
struct ShareInProgress : engine::EngineSystem {
  ShareType type = ShareType::None;
};

// Finds the running engine's record of the share. With `add` false a missing record stays missing,
// so merely reading creates nothing; with `add` true it is created and the engine owns it. Null
// without a running engine.
ShareInProgress* shareInProgress(bool add) {
  engine::Engine* e = engine::Engine::current();
  if (e == nullptr) {
    return nullptr;
  }
  ShareInProgress* share = e->system<ShareInProgress>();
  if (share == nullptr && add) {
    share = &e->addSystem(std::make_unique<ShareInProgress>());
  }
  return share;
}

}  // namespace

ShareType CallbackHandler::shareType() {
  const ShareInProgress* share = shareInProgress(false);
  return share != nullptr ? share->type : ShareType::None;
}

void CallbackHandler::setShareType(ShareType type) {
  // Without a running engine the origin is dropped silently.
  if (ShareInProgress* share = shareInProgress(true)) {
    share->type = type;
  }
}

bool CallbackHandler::onMessage(std::string_view method, std::string_view argument) {
  if (method == "ShareSuc") {
    ShareSuc(argument);
  } else if (method == "ShareFail") {
    ShareFail(argument);
  } else {
    // False tells the caller that the name is not one of the two handled here.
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
      // The game is resumed first and the result kept: the share is reported under "Death" either
      // way, but the continue counts as successful only if the UI existed and did resume.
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
    // No origin was recorded, so there is nothing to report or resume.
    case ShareType::None:
      break;
  }
}

void CallbackHandler::ShareFail(std::string_view) {}
