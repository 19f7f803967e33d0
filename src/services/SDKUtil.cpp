// The ad and share facade over the native bridge.
#include "services/SDKUtil.h"

#include "engine/core/Engine.h"
#include "engine/native/NativeBridge.h"
#include "services/ADVideoID.h"
#include "services/CallbackHandler.h"
#include "services/UmSdk.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"

// Connects the game to the native ad and share side in two ways. Ad, ranking, achievement and
// shake requests go through the AndroidSDK component that Init() creates, and do nothing while
// that bridge is absent. Shares skip the component and call static methods of native classes
// through CallStatic. Reports come back through the callback proxy, whose two reward functions
// lead into UIController and, after a successful continue, into UmSdk. Init() has to run once an
// engine is current and before any ad request.
void SDKUtil::Init() {
  engine::Engine* e = engine::Engine::current();
  assert(e != nullptr && "SDKUtil::Init() outside a run? It needs the running engine.");
  // The facade outlives a single run, so flags left by an earlier engine are cleared here.
  OfflineIsLoad = false;
  EnterIsLoad = false;
  BannerIsLoad = false;
  engine::SceneObject& holder = e->scene().create("AndroidSDK");
  AndroidSDK& sdk = holder.addComponent<AndroidSDK>();
  androidSDK = engine::Handle<AndroidSDK>(&sdk);
  sdk.Init();
  // Both functions are set before CallADInit hands the proxy over, because calling an empty
  // std::function throws.
  mSDKCallbackListener->OnAdRewarded = [this](int adpos) { onAdRewarded(adpos); };
  mSDKCallbackListener->OnAdDontRewarded = [this](int adpos) { onAdDontRewarded(adpos); };
  sdk.CallADInit(mSDKCallbackListener);
  ADRequest(toId(ADVideoID::EnterOther));
  ADRequest(toId(ADVideoID::OfflineCoin));
}

AndroidSDK* SDKUtil::Bridge() const { return androidSDK.get(); }

void SDKUtil::ADRequest(int id) {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->ADRequest(id);
  }
}

void SDKUtil::ADShow(int id) {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->ADShow(id);
  }
}

bool SDKUtil::IsADLoaded(int id) {
  AndroidSDK* sdk = Bridge();
  // Without a bridge the short circuit makes the answer false, and that answer is still logged.
  const bool loaded = sdk != nullptr && sdk->IsADLoaded(id);
  if (engine::Engine* e = engine::Engine::current()) {
    e->log().info("IsLoadAd++{}++++{}", id, loaded ? "True" : "False");
  }
  return loaded;
}

void SDKUtil::RemoveBanner() {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->RemoveBanner();
  }
}

void SDKUtil::onAdRewarded(int adpos) {
  if (engine::Engine* e = engine::Engine::current()) {
    e->log().info("ads: rewarded video watched to the end, placement {}", adpos);
  }
  // Other placements end here, with the log line above as their only effect.
  if (adpos != toId(ADVideoID::OfflineCoin) && adpos != toId(ADVideoID::Death)) {
    return;
  }
  UIController* ui = UIController::Instance();
  // ContinueToGame() does the resuming, and its result decides whether the success event is sent,
  // so a refused continue is not counted.
  if (ui != nullptr && ui->ContinueToGame()) {
    UmSdk::Instance().ContinueSuccess("ADS");
  }
}

void SDKUtil::onAdDontRewarded(int adpos) {
  if (adpos != toId(ADVideoID::Death)) {
    return;
  }
  UIController* ui = UIController::Instance();
  if (ui != nullptr && ui->MUiGameFailView != nullptr) {
    ui->MUiGameFailView->CancelContinueInt();
  }
}

void SDKUtil::ShareFaceBook(ShareType type) {
  // The origin is recorded before the native call, so it is already in place if the share reports
  // back at once.
  CallbackHandler::setShareType(type);
  CallStatic(kFacebookShareClass, "startShareFB", {std::string(kFacebookShareText)});
}

void SDKUtil::ShareMessenger(std::string_view title, std::string_view context, std::string_view param) {
  CallStatic(kMessengerShareClass, "startShareMessenger",
             {std::string(title), std::string(context), std::string(param)});
}

void SDKUtil::CallRanking() {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->CallRanking();
  }
}

void SDKUtil::SubmitScore(int score, int level) {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->SubmitScore(score, level);
  }
}

void SDKUtil::UnlockAchievement(std::string_view id, std::string_view title) {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->UnlockAchievement(id, title);
  }
}

void SDKUtil::CallAchievement() {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->CallAchievement();
  }
}

void SDKUtil::CallShake(std::int64_t shake) {
  if (AndroidSDK* sdk = Bridge()) {
    sdk->CallShake(shake);
  }
}

void SDKUtil::ShowBanner(const engine::NativeObjectPtr&) {}

void SDKUtil::CallStatic(const char* className, std::string_view method, const engine::NativeArgs& args) {
  engine::Engine* e = engine::Engine::current();
  if (e == nullptr) {
    return;
  }
  engine::NativeClassPtr cls = engine::NativeBridge::of(*e).findClass(className);
  if (!cls) {
    return;
  }
  // Written before the call, so the trace shows the attempt even if the native method fails; a
  // class that was not found leaves no trace line.
  e->trace().write("native", engine::Json{{"target", className},
                                          {"method", method},
                                          {"args", engine::NativeBridge::traceArgs(args)}});
  cls->callStatic(method, args);
}
