// The hub's start-up, screen routing and the player's choices between attempts.
#include "ui/UIController.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "flow/GameController.h"
#include "services/ADVideoID.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <algorithm>

namespace {
// Passes calls from the game flow on to the screens, and the player's choices back to the game
// controller. The hub that woke last is the shared instance, and a screen pointer left null is
// skipped. Moving to the next level is the longest path: the level number is stored first, the
// level is rebuilt, and then the menu, the rate-us offer and the background follow, all reading
// the stored number.
constexpr const char* kAdsDelayKey = "init_ads_delay";
constexpr float kFirstAdsDelay = 1.0f;  ///< Seconds before the first launch's ad start-up line.
constexpr float kLaterAdsDelay = 0.1f;
}  // namespace

// Copies the scene author's settings only; the line count, background index, banner flag and
// m_rateUsComing start at their defaults in the copy. A new author-set field must be added here by
// hand, or clones lose it.
UIController::UIController(const UIController& o)
    : ComponentOf(o),
      m_txtDebug(o.m_txtDebug),
      MUiSettingView(o.MUiSettingView),
      MGameController(o.MGameController),
      MMainMenuView(o.MMainMenuView),
      MUiGameFailView(o.MUiGameFailView),
      MUiGameWinView(o.MUiGameWinView),
      MUiMaskView(o.MUiMaskView),
      MUISelectView(o.MUISelectView),
      BackGround(o.BackGround),
      BackTexture(o.BackTexture) {}

UIController::~UIController() {
  // The check keeps a hub that was never the current instance, or no longer is, from clearing
  // another's registration.
  if (_instance == this) {
    _instance = nullptr;
  }
}

void UIController::awake() { _instance = this; }

void UIController::onDestroy() {
  if (_instance == this) {
    _instance = nullptr;
  }
}

void UIController::start() {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  const bool first = !data.HasParam(kAdsDelayKey);
  DebugOut(std::string("FIRST launch: ") + (first ? "True" : "False"));
  // Read before the write below: without a stored key the first launch falls back to 1.0 s, and
  // later launches find the 0.1 s stored here.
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
  // Counts calls, not line breaks: after 35 entries the 36th clears the label and becomes entry 1.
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
  // Showing is passed on even when the menu is already up, so its onShowWnd() runs again; hiding
  // is passed on only when it is visible.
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
  if (MUISelectView != nullptr && !MUISelectView->IsVisible()) {
    MUISelectView->Show(true);
  }
}

// Changes nothing, so onClickNext can ask ahead of ShowComment. With 3 stored, level 10 is due
// because 3 < 10; once ShowComment has stored 10, asking again for 10 gives false.
bool UIController::CommentDue(int level) const {
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  if (MUiMaskView == nullptr || data.IsSubmitComment()) {
    return false;
  }
  if (std::find(kCommentLevels.begin(), kCommentLevels.end(), level) == kCommentLevels.end()) {
    return false;
  }
  // Offered once at each comment level; the dialog's own "shown" key is not asked here.
  return data.IsShowComment() < level;
}

bool UIController::RateUsShowing() const {
  return m_rateUsComing || (MUiMaskView != nullptr && MUiMaskView->IsVisible());
}

void UIController::ShowComment(int level) {
  if (!CommentDue(level)) {
    return;
  }
  GlobalDataCenter::Instance().setIsShowComment(level);
  // No null check is needed: CommentDue() answers false when MUiMaskView is null.
  MUiMaskView->Show(true);
}

bool UIController::ShowRateUS(bool force) {
  if (MUiMaskView == nullptr || !MUiMaskView->CanShow(force)) {
    return false;
  }
  MUiMaskView->Show(true);
  return true;
}

void UIController::ShowMessage(const std::string&) { engine().log().info("Is Cut This Message"); }

// Only requests the video and records the event; the attempt itself is resumed by
// ContinueToGame().
void UIController::onClickContinue() {
  SDKUtil::Instance().ADShow(toId(ADVideoID::OfflineCoin));
  UmSdk::Instance().Death("ADS");
  UmSdk::Instance().VideoPos("DeathADSPos");
}

bool UIController::ContinueToGame() {
  if (MGameController == nullptr || !MGameController->CrashPending()) {
    engine().log().info("continue: no crash pending; nothing to resume");
    return false;
  }
  MGameController->Continue();
  if (MUiGameFailView != nullptr) {
    // A successful continue starts the count of offers over, so the next share offer is four
    // offers away again.
    MUiGameFailView->ContinueToReset();
    MUiGameFailView->Hide();
  }
  return true;
}

void UIController::onClickNext() {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  // Must come first: the rate-us check, the offer and the background rule below all read the new
  // level through data.level().
  data.setLevel(data.nextLevel());
  if (MUiGameWinView != nullptr) {
    MUiGameWinView->Hide();
  }
  // The rebuild is the interstitial's opportunity; the dialog offered after it goes first.
  m_rateUsComing = CommentDue(data.level());
  if (MGameController != nullptr) {
    MGameController->Restart();
  }
  // Lowered before ShowComment(), whose visible dialog then keeps RateUsShowing() true; left set,
  // the flag would hold that answer true after the dialog closed.
  m_rateUsComing = false;
  if (MUiSettingView != nullptr) {
    MUiSettingView->UpdateUI(0.0f, data.scores());
  }
  ShowMainMenu(true);
  ShowComment(data.level());
  if (isPlayBanner) {
    SDKUtil::Instance().RemoveBanner();
    isPlayBanner = false;
  }
  if (data.level() % kBackGroundEvery == 0) {
    NextBackGround();
  }
}

void UIController::NextBackGround() {
  if (BackGround.empty()) {
    return;
  }
  // With three pictures the index runs 0, 1, 2, 0. The first call already moves to index 1, so
  // picture 0 counts as the one shown at start.
  ++backGroundId;
  if (backGroundId >= static_cast<int>(BackGround.size())) {
    backGroundId = 0;
  }
  if (BackTexture == nullptr) {
    return;
  }
  // The sprite keeps the author's tiling; only the picture it shows changes.
  const engine::TexturePtr& picture = BackGround[static_cast<std::size_t>(backGroundId)].get();
  // Changes a copy, because the sprite is held by shared pointer and other holders would see the
  // new picture too. Without a sprite, one covering the whole picture is made.
  auto sprite = BackTexture->sprite ? std::make_shared<engine::Sprite>(*BackTexture->sprite)
                                    : std::make_shared<engine::Sprite>(engine::Sprite::whole(picture));
  sprite->texture = picture;
  BackTexture->sprite = std::move(sprite);
  BackTexture->material().mainTexture = picture;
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

void UIController::remapReferences(const engine::CloneMap& map) {
  m_txtDebug = map.map(m_txtDebug);
  MUiSettingView = map.map(MUiSettingView);
  MMainMenuView = map.map(MMainMenuView);
  MUiGameFailView = map.map(MUiGameFailView);
  MUiGameWinView = map.map(MUiGameWinView);
  MUiMaskView = map.map(MUiMaskView);
  MUISelectView = map.map(MUISelectView);
  BackTexture = map.map(BackTexture);
}
