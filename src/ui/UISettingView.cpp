// The heads-up display's updates and the fire ring's easing.
#include "ui/UISettingView.h"

#include "engine/render/Image.h"
#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "state/GlobalDataCenter.h"

#include <string>

namespace {
constexpr float kRingAlpha = 0.85f;
constexpr float kGlowAlpha = 0.6f;
}

void UISettingView::start() {
  UpdateUI(0.0f, GlobalDataCenter::Instance().scores());
  ShowFireBar(false, engine::Color::white());
}

void UISettingView::UpdateUI(float progress, int scores) {
  const GlobalDataCenter& data = GlobalDataCenter::Instance();
  if (m_txtNumL != nullptr) {
    m_txtNumL->text = std::to_string(data.level());
  }
  if (m_txtNumR != nullptr) {
    m_txtNumR->text = std::to_string(data.nextLevel());
  }
  if (m_imgBar != nullptr) {
    m_imgBar->fillAmount = progress;
  }
  if (m_txtScore != nullptr) {
    m_txtScore->text = std::to_string(scores);
  }
}

void UISettingView::ShowFireBar(bool show, const engine::Color& color) {
  // A newly shown (or hidden) ring starts empty; a call that keeps its visibility only recolours.
  if (m_circleBar != nullptr && show != m_circleBar->activeSelf()) {
    m_circleBar->setActive(show);
    if (m_imgCircleBar != nullptr) {
      m_imgCircleBar->fillAmount = 0.0f;
    }
    m_targetCircleAmount = 0.0f;
  }
  if (m_imgCircleBar != nullptr) {
    m_imgCircleBar->color = engine::Color{color.r, color.g, color.b, kRingAlpha};
  }
  if (m_imgCircleGlow != nullptr) {
    m_imgCircleGlow->color = engine::Color{color.r, color.g, color.b, kGlowAlpha};
    m_imgCircleGlow->fillAmount = m_imgCircleBar != nullptr ? m_imgCircleBar->fillAmount : 0.0f;
  }
}

void UISettingView::ShowWarningFire(bool show) {
  if (m_objWarning != nullptr && show != m_objWarning->activeSelf()) {
    m_objWarning->setActive(show);
  }
}

void UISettingView::fixedUpdate() {
  // Half the remaining distance each step, shown or not.
  if (m_imgCircleBar != nullptr) {
    m_imgCircleBar->fillAmount = (m_targetCircleAmount + m_imgCircleBar->fillAmount) * 0.5f;
    if (m_imgCircleGlow != nullptr) {
      m_imgCircleGlow->fillAmount = m_imgCircleBar->fillAmount;
    }
  }
}

void UISettingView::SetColor(const engine::Color& c) {
  if (m_core == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < m_core->childCount(); ++i) {
    if (auto* image = m_core->child(i)->getComponent<engine::Image>()) {
      image->color = engine::Color{c.r, c.g, c.b, image->color.a};
    }
  }
}

engine::Json UISettingView::Snapshot() const {
  auto text = [](const engine::Text* t) { return t != nullptr ? t->text : std::string(); };
  const engine::Color ring = m_imgCircleBar != nullptr ? m_imgCircleBar->color : engine::Color::white();
  return engine::Json{
      {"numL", text(m_txtNumL)},
      {"numR", text(m_txtNumR)},
      {"bar", m_imgBar != nullptr ? m_imgBar->fillAmount : 0.0f},
      {"score", text(m_txtScore)},
      {"ring",
       engine::Json{{"visible", m_circleBar != nullptr && m_circleBar->activeSelf()},
                    {"fill", m_imgCircleBar != nullptr ? m_imgCircleBar->fillAmount : 0.0f},
                    {"color", engine::Json::array({ring.r, ring.g, ring.b, ring.a})}}},
      {"warning", m_objWarning != nullptr && m_objWarning->activeSelf()},
  };
}

void UISettingView::remapReferences(const engine::CloneMap& map) {
  m_core = map.map(m_core);
  m_txtNumL = map.map(m_txtNumL);
  m_txtNumR = map.map(m_txtNumR);
  m_imgBar = map.map(m_imgBar);
  m_txtScore = map.map(m_txtScore);
  m_objWarning = map.map(m_objWarning);
  m_circleBar = map.map(m_circleBar);
  m_imgCircleBar = map.map(m_imgCircleBar);
  m_imgCircleGlow = map.map(m_imgCircleGlow);
}
