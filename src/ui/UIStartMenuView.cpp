// The start menu's switches and buttons.
#include "ui/UIStartMenuView.h"

#include "effects/AudioController.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/Toggle.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"
#include "ui/StorePage.h"
#include "ui/UIController.h"

// Keeps the start menu's switches in step with the stored settings and passes its buttons on to
// sharing, rating and ball selection. On each showing the stored settings are copied into the
// switches; a click copies a switch back into the store. Widget pointers may be null, and the step
// that needs one is then skipped.
void UIStartMenuView::start() {
  if (m_btnShare != nullptr) {
    m_btnShare->addListener([this] { ShareEvent(); });
  }
  // Applies the stored setting to the sound player here, because onShowWnd only moves the switch
  // and does so silently.
  AudioController::MuteSFX(GlobalDataCenter::Instance().muteSFX());
  if (SelectViewBtn != nullptr) {
    SelectViewBtn->addListener([this] { SelectViewBtnEvent(); });
  }
}

void UIStartMenuView::onShowWnd() {
  if (m_settings != nullptr) {
    m_settings->setActive(false);
  }
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  // Refreshing the switches is not a player's choice: listeners stay silent.
  if (m_sfxMute != nullptr) {
    m_sfxMute->setIsOn(data.muteSFX(), false);
  }
  if (m_vibroMute != nullptr) {
    m_vibroMute->setIsOn(data.muteVibro(), false);
  }
}

void UIStartMenuView::onClickMute() {
  if (m_sfxMute == nullptr) {
    return;
  }
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  // The switch is read as it stands, so it must already have flipped when this runs; the sound
  // player then follows the stored value.
  data.setMuteSFX(m_sfxMute->isOn());
  AudioController::MuteSFX(data.muteSFX());
}

void UIStartMenuView::onClickVibro() {
  if (m_vibroMute != nullptr) {
    GlobalDataCenter::Instance().setMuteVibro(m_vibroMute->isOn());
  }
}

void UIStartMenuView::onClickSettings() {
  if (m_settings != nullptr) {
    m_settings->setActive(!m_settings->activeSelf());
  }
}

void UIStartMenuView::onClickRateUS() {
  UIController* ui = UIController::Instance();
  // The dialog has first claim: the store page opens only if there is no controller or ShowRateUS
  // answers false.
  if (ui != nullptr && ui->ShowRateUS(true)) {
    return;
  }
  StorePage::Open(engine(), StorePage::kStartMenuAppId);
}

void UIStartMenuView::ShareEvent() {
  SDKUtil::Instance().ShareFaceBook(ShareType::HomePage);
  UmSdk::Instance().PlayerShare("Main");
}

void UIStartMenuView::SelectViewBtnEvent() {
  if (UIController* ui = UIController::Instance()) {
    ui->ShowSelectView();
  }
}

void UIStartMenuView::remapReferences(const engine::CloneMap& map) {
  m_settings = map.map(m_settings);
  m_btnShare = map.map(m_btnShare);
  m_sfxMute = map.map(m_sfxMute);
  m_vibroMute = map.map(m_vibroMute);
  SelectViewBtn = map.map(SelectViewBtn);
}
