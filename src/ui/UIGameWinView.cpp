// The level-complete screen's title and share.
#include "ui/UIGameWinView.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Text.h"
#include "services/SDKUtil.h"
#include "services/UmSdk.h"
#include "state/GlobalDataCenter.h"

#include <string>

// Opens the level-complete screen with its title, share control and particle bursts, and handles
// the press on share. The title names the level passed in, while the share control goes by the
// stored level: hidden at 4, shown at 5.
void UIGameWinView::Show(int level) {
  UIFramework::Show(true);
  if (m_txtComplete != nullptr) {
    m_txtComplete->text = "Level" + std::to_string(level) + "\nCOMPLETED!";
  }
  if (Share != nullptr) {
    Share->setActive(GlobalDataCenter::Instance().level() >= kShareFromLevel);
  }
  for (engine::ParticleSystem* burst : m_burst) {
    if (burst != nullptr) {
      burst->play();
    }
  }
}

void UIGameWinView::onClickInstagram() {
  // Hidden first, so a second press on the same screen cannot share twice.
  if (Share != nullptr) {
    Share->setActive(false);
  }
  SDKUtil::Instance().ShareFaceBook(ShareType::Clearing);
  UmSdk::Instance().PlayerShare("Clearing");
}

void UIGameWinView::remapReferences(const engine::CloneMap& map) {
  m_txtComplete = map.map(m_txtComplete);
  Share = map.map(Share);
  // Taken by reference so that the mapped pointer is written back into m_burst.
  for (auto*& burst : m_burst) {
    burst = map.map(burst);
  }
}
