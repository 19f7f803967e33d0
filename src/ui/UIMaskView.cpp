// The rate-us dialog's stars, rating and closing.
#include "ui/UIMaskView.h"

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "flow/GameController.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"
#include "ui/StorePage.h"

namespace {
/// Alpha of a star above the rating set by onClickRate.
constexpr float kDimmedStarAlpha = 0.36f;
}  // namespace

// Gathers the star buttons once, turns presses into a rating and closes the dialog on a rating or
// a refusal. A star's place in starBtn is its number, and starCount carries the last press to
// onClickRateUS(). Showing the dialog stores the key that CanShow() reads, and hiding it asks the
// game controller for an interstitial still owed.
void UIMaskView::awake() {
  if (m_btnRateUs != nullptr) {
    m_btnRateUs->addListener([this] { onClickRateUS(); });
  }
  SetBtnEvent();
}

void UIMaskView::SetBtnEvent() {
  starBtn.clear();
  if (m_stars != nullptr) {
    // Created as the dialog first shows, while the activation is still reaching the children:
    // "active" is the stars' own flag.
    for (engine::Button* b : m_stars->getComponentsInChildren<engine::Button>(true)) {
      if (b->object().activeSelf() && b->enabled()) {
        starBtn.push_back(b);
      }
    }
  }
  // Buttons beyond kStars stay in the list without a listener. Each listener keeps its own index
  // by value.
  for (std::size_t i = 0; i < starBtn.size() && i < static_cast<std::size_t>(kStars); ++i) {
    const int id = static_cast<int>(i);
    starBtn[i]->addListener([this, id] { ToggleOnClick(id); });
  }
}

void UIMaskView::onEnable() {
  UIFramework::onEnable();
  Refresh();
}

void UIMaskView::onDisable() {
  UIFramework::onDisable();
  if (GameController* game = GameController::Instance()) {
    game->ShowOwedInterstitial();
  }
}

bool UIMaskView::CanShow(bool force) const {
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  // Comes before `force`, which therefore cannot bring back a dialog that was shown once.
  if (data.HasParam(kShowedKey)) {
    return false;
  }
  return force || data.level() >= 0;
}

// Runs however the dialog was opened, so a showing through ShowComment() also rules out a later
// ShowRateUS().
void UIMaskView::onShowWnd() { GlobalDataCenter::Instance().SetParam(kShowedKey, 1); }

engine::SceneObject* UIMaskView::markOf(const engine::Button* star) {
  engine::SceneObject& o = star->object();
  return o.childCount() > 0 ? o.child(0) : nullptr;
}

void UIMaskView::Refresh() {
  isFiveStar = false;
  for (const engine::Button* star : starBtn) {
    if (engine::SceneObject* mark = markOf(star)) {
      mark->setActive(false);
    }
  }
}

// Pressing id 2 of five lights marks 0 to 2 and gives 3 stars. Pressing id 4 sets isFiveStar, and
// from then on a lower press leaves all marks lit and the count at 5, until Refresh() clears the
// flag.
void UIMaskView::ToggleOnClick(int id) {
  starCount = id + 1;
  const int stars = static_cast<int>(starBtn.size());
  if (!isFiveStar) {
    for (int i = 0; i < stars; ++i) {
      if (engine::SceneObject* mark = markOf(starBtn[static_cast<std::size_t>(i)])) {
        mark->setActive(i <= id);
      }
    }
  }
  if (id == stars - 1) {
    isFiveStar = true;
  }
  if (isFiveStar) {
    for (const engine::Button* star : starBtn) {
      if (engine::SceneObject* mark = markOf(star)) {
        mark->setActive(true);
      }
    }
    starCount = stars;
  }
}

void UIMaskView::onClickRateUS() {
  if (starCount >= kStoreFromStars) {
    engine().log().info("rate-us: {} stars, to the store page", starCount);
    StorePage::Open(engine(), StorePage::kRateUsAppId);
  }
  // Stored for a low rating too, which ends the offers made through CommentDue().
  GlobalDataCenter::Instance().setIsSubmitComment(true);
  UmSdk::Instance().PlayerComment(starCount);
  Hide();
}

void UIMaskView::onClickClose() {
  Hide();
  UmSdk::Instance().PlayerNoCommet();
}

void UIMaskView::onClickRate(int num) {
  m_starsRate = num;
  EnableStars(num);
}

void UIMaskView::EnableStars(int num) {
  if (m_stars == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < m_stars->childCount(); ++i) {
    if (auto* image = m_stars->child(i)->getComponent<engine::Image>()) {
      // For num = 3, children 0 to 2 become opaque and the rest get the dimmed alpha.
      image->color = engine::Color{1.0f, 1.0f, 1.0f, static_cast<int>(i) < num ? 1.0f : kDimmedStarAlpha};
    }
  }
}

void UIMaskView::remapReferences(const engine::CloneMap& map) {
  m_stars = map.map(m_stars);
  m_core = map.map(m_core);
  m_btnRateUs = map.map(m_btnRateUs);
}
