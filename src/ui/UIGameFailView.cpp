// The game-over screen's offer and countdown.
#include "ui/UIGameFailView.h"

#include "effects/EFFScore.h"
#include "effects/ParticleController.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "services/ADVideoID.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"

#include <memory>
#include <string>

namespace {
// Show() fills in the scores and chooses between a timed offer and a plain restart, update() runs
// the countdown, and CancelContinueInt() closes the offer on timeout, refusal or lack of a video.
// The restart and continue groups trade places, one turned on as the other is turned off.
// ShowContinueCount lasts from one showing to the next and decides when a share replaces the
// video.
constexpr int kShareEvery = 4;      ///< Every fourth offer asks for a share instead of a video.

void setActive(engine::Button* b, bool on) {
  if (b != nullptr) {
    b->object().setActive(on);
  }
}
bool shownInScene(const engine::Button* b) { return b != nullptr && b->object().activeInHierarchy(); }
}  // namespace

void UIGameFailView::start() {
  if (ShareBtn != nullptr) {
    ShareBtn->addListener([this] { ShareEvent(); });
  }
  if (ShareContinueBtn != nullptr) {
    ShareContinueBtn->addListener([this] { ShareContinueBtnEvent(); });
  }
}

void UIGameFailView::Show(bool canContinue, int scores) {
  UIFramework::Show(true);
  if (m_txtScores != nullptr) {
    auto* queue = m_txtScores->getComponent<ParticleController>();
    // The score label may come without an effect queue; one is added at the first showing and
    // found again afterwards.
    if (queue == nullptr) {
      queue = &m_txtScores->object().addComponent<ParticleController>();
    }
    queue->AddEffect(std::make_unique<EFFScore>(0, scores, kScoreCountSeconds));
  }
  if (m_txtBest != nullptr) {
    m_txtBest->text = std::to_string(GlobalDataCenter::Instance().bestScores());
  }
  if (m_noThanks != nullptr) {
    m_noThanks->setActive(false);
  }
  // A call still pending from an earlier showing would bring the control up before this showing's
  // 1.4 s have passed.
  cancelInvoke("ShowNoThanks");
  invoke("ShowNoThanks", kNoThanksDelay, &UIGameFailView::ShowNoThanks);
  if (!canContinue) {
    CancelContinueInt();
    return;
  }
  if (m_restart != nullptr) {
    m_restart->setActive(false);
  }
  ContinueTime = kOfferSeconds;
  m_timeShow = ContinueTime;
  ShowContinueCount += 1;
  if (m_continue != nullptr) {
    m_continue->setActive(true);
  }
  // Offers 1 to 3 try for a video; the fourth asks for a share and sets the count back to 0.
  // Offers that found no video loaded count as well.
  if (ShowContinueCount >= kShareEvery) {
    ShowContinueCount = 0;
    engine().log().info("Share To Continue");
    setActive(videoContinueBtn, false);
    setActive(ShareContinueBtn, true);
  } else if (SDKUtil::Instance().IsADLoaded(toId(ADVideoID::OfflineCoin))) {
    setActive(videoContinueBtn, true);
    setActive(ShareContinueBtn, false);
  } else {
    CancelContinueInt();  // the offer was counted; without a video there is nothing to show
  }
}

void UIGameFailView::update() {
  if (m_timeShow > 0.0f) {
    // Written before the subtraction, so the first frame shows 6 from the full 6.5 s.
    SetTimeAmount(m_timeShow);
    m_timeShow -= engine().time().deltaTime();
    if (m_timeShow < 0.0f) {
      // With 0.01 s left and a 0.02 s frame the result is -0.01; it becomes -1, and the test above
      // then stays false until the next offer.
      m_timeShow = -1.0f;
      CancelContinueInt();
    }
  }
}

void UIGameFailView::SetTimeAmount(float time) {
  // Whole seconds, dropping the fraction: 6.5 s reads 6 for its first half second, 0 for its last.
  if (shownInScene(videoContinueBtn) && m_txtTimer != nullptr) {
    m_txtTimer->text = std::to_string(static_cast<int>(time));
  }
  if (shownInScene(ShareContinueBtn) && ShareTime != nullptr) {
    ShareTime->text = std::to_string(static_cast<int>(time));
  }
}

// Leaves m_timeShow alone: after a refusal the countdown can still run out and call this again,
// which only sets the same flags.
void UIGameFailView::CancelContinueInt() {
  if (m_restart != nullptr) {
    m_restart->setActive(true);
  }
  if (m_continue != nullptr) {
    m_continue->setActive(false);
  }
  // Declining means nothing once there is no offer: the control goes with it.
  if (m_noThanks != nullptr) {
    m_noThanks->setActive(false);
  }
}

// The delayed call can arrive after the offer has closed or when none was made, so it checks that
// the continue group is still on.
void UIGameFailView::ShowNoThanks() {
  if (m_noThanks != nullptr && m_continue != nullptr && m_continue->activeSelf()) {
    m_noThanks->setActive(true);
  }
}

void UIGameFailView::ShareEvent() {
  SDKUtil::Instance().ShareFaceBook(ShareType::Clearing);
  UmSdk::Instance().PlayerShare("Clearing");
}

// Requests the share and records it; the attempt is not resumed here.
void UIGameFailView::ShareContinueBtnEvent() {
  engine().log().info("Share To Continue Btn OnClick");
  SDKUtil::Instance().ShareFaceBook(ShareType::Continue);
  UmSdk::Instance().PlayerShare("Death");
  UmSdk::Instance().Death("Share");
  UmSdk::Instance().VideoPos("DeathSharePos");
}

void UIGameFailView::remapReferences(const engine::CloneMap& map) {
  m_restart = map.map(m_restart);
  m_continue = map.map(m_continue);
  m_noThanks = map.map(m_noThanks);
  m_txtTimer = map.map(m_txtTimer);
  m_txtScores = map.map(m_txtScores);
  m_txtBest = map.map(m_txtBest);
  ShareBtn = map.map(ShareBtn);
  ShareContinueBtn = map.map(ShareContinueBtn);
  ShareTime = map.map(ShareTime);
  videoContinueBtn = map.map(videoContinueBtn);
}
