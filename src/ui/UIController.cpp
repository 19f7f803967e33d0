// The hub's start-up, screen routing and the player's choices between attempts.
#include "ui/UIController.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "flow/GameController.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UISelectView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

namespace {
constexpr const char* kAdsDelayKey = "init_ads_delay";
constexpr float kFirstAdsDelay = 1.0f;  ///< Seconds before the first launch's ad start-up line.
constexpr float kLaterAdsDelay = 0.1f;
constexpr int kRewardedVideo = 21;
}  // namespace

UIController::UIController(const UIController& o)
    : ComponentOf(o),
      m_txtDebug(o.m_txtDebug),
      MUiSettingView(o.MUiSettingView),
      MGameController(o.MGameController),
      MMainMenuView(o.MMainMenuView),
      MUiGameFailView(o.MUiGameFailView),
      MUiGameWinView(o.MUiGameWinView),
      MUISelectView(o.MUISelectView) {
  _instance = this;
}

UIController::~UIController() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void UIController::start() {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  const bool first = !data.HasParam(kAdsDelayKey);
  DebugOut(std::string("FIRST launch: ") + (first ? "True" : "False"));
  const float delay = data.GetParamFloat(kAdsDelayKey, kFirstAdsDelay);
  invoke("InitADS", delay, &UIController::InitADS);
  data.SetParam(kAdsDelayKey, kLaterAdsDelay);
  ShowMainMenu(true);
}

void UIController::InitADS() {
  DebugOut(std::string("INIT ADS - Show BANNER = ") + (GlobalDataCenter::Instance().level() >= 0 ? "True" : "False"));
}

void UIController::DebugOut(const std::string& str) {
  engine().log().info("{}", str);
  engine().trace().write("debug", engine::Json{{"text", str}});
  if (m_txtDebug == nullptr) {
    return;
  }
  if (m_txtDebugLines >= kDebugLines) {
    m_txtDebug->text.clear();
    m_txtDebugLines = 0;
  }
  m_txtDebug->text += str + "\n";
  ++m_txtDebugLines;
}

void UIController::ShowMainMenu(bool show) {
  if (MMainMenuView == nullptr) {
    return;
  }
  if (show) {
    MMainMenuView->Show(true);
  } else if (MMainMenuView->IsVisible()) {
    MMainMenuView->Show(false);
  }
}

void UIController::ShowGameOver(bool canContinue, int scores) {
  if (MUiGameFailView != nullptr) {
    MUiGameFailView->Show(canContinue, scores);
  }
}

void UIController::ShowWin(int level) {
  if (MUiGameWinView != nullptr) {
    MUiGameWinView->Show(level);
  }
}

void UIController::ShowSelectView() {
  if (MUISelectView != nullptr && !MUISelectView->object().activeSelf()) {
    MUISelectView->object().setActive(true);
  }
}

void UIController::ShowComment(int level) {
  // The rate-us dialog is offered at levels 3, 10, 20, 30 and 40 until the player rates; with no
  // dialog in the scene there is nothing to offer.
  (void)level;
}

bool UIController::ShowRateUS(bool force) {
  (void)force;
  return false;
}

void UIController::ShowMessage(const std::string&) { engine().log().info("Is Cut This Message"); }

void UIController::onClickContinue() {
  SDKUtil::Instance().ADShow(kRewardedVideo);
  UmSdk::Instance().Death("ADS");
  UmSdk::Instance().VideoPos("DeathADSPos");
}

void UIController::ContinueToGame() {
  if (MGameController != nullptr) {
    MGameController->Continue();
  }
  if (MUiGameFailView != nullptr) {
    MUiGameFailView->ContinueToReset();
    MUiGameFailView->Hide();
  }
}

void UIController::onClickNext() {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  data.setLevel(data.level() + 1);
  if (MUiGameWinView != nullptr) {
    MUiGameWinView->Hide();
  }
  if (MGameController != nullptr) {
    MGameController->Restart();
  }
  if (MUiSettingView != nullptr) {
    MUiSettingView->UpdateUI(0.0f, data.scores());
  }
  ShowMainMenu(true);
  ShowComment(data.level());
  if (isPlayBanner) {
    SDKUtil::Instance().RemoveBanner();
    isPlayBanner = false;
  }
  // The background picture that would change every fifth level is not part of this scene: its
  // backdrop is the palette's gradient, which Restart has already recoloured.
}

void UIController::onClickRestart() {
  if (MUiGameFailView != nullptr) {
    MUiGameFailView->Hide();
  }
  ShowMainMenu(true);
  if (MUiSettingView != nullptr) {
    MUiSettingView->UpdateUI(0.0f, 0);
  }
  if (MGameController != nullptr) {
    MGameController->Restart();
  }
  if (isPlayBanner) {
    SDKUtil::Instance().RemoveBanner();
    isPlayBanner = false;
  }
}

engine::Json UIController::ScreensSnapshot() const {
  auto visible = [](const engine::Component* c) { return c != nullptr && c->object().activeInHierarchy(); };
  return engine::Json{{"StartMenu", visible(MMainMenuView)}, {"GameOver", visible(MUiGameFailView)},
                      {"Win", visible(MUiGameWinView)},      {"RateUs", false},
                      {"SelectBall", visible(MUISelectView)}};
}

void UIController::remapReferences(const engine::CloneMap& map) {
  m_txtDebug = map.map(m_txtDebug);
  MUiSettingView = map.map(MUiSettingView);
  MMainMenuView = map.map(MMainMenuView);
  MUiGameFailView = map.map(MUiGameFailView);
  MUiGameWinView = map.map(MUiGameWinView);
  MUISelectView = map.map(MUISelectView);
}
