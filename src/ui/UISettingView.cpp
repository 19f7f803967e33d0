// The heads-up display's updates and the fire ring's easing.
#include "ui/UISettingView.h"

#include "engine/render/Image.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"
#include "state/GlobalDataCenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr float kRingAlpha = 0.85f;
constexpr float kGlowAlpha = 0.6f;
/// While the ring pulses its pictures are painted at sizes this factor apart and shown shrunk by
/// less than that: a few paintings (kept for the next pulse) instead of one at every pixel size
/// the pulse passes through, and a shrink of under a tenth that smooth filtering hides.
constexpr float kPulsePaintStep = 1.1f;

/// The scale, at most `largest`, that the ring's pictures are painted at while it is shown at
/// `scale` (>= 1): the next step of kPulsePaintStep at or above it, 1 at the authored size.
float paintedScale(float scale, float largest) {
  if (scale <= 1.0f) {
    return 1.0f;
  }
  const float steps = std::ceil(std::log(scale) / std::log(kPulsePaintStep) - 1e-4f);
  return std::min(largest, std::pow(kPulsePaintStep, steps));
}

/// Every scale above 1 that paintedScale answers on the way down from `largest`.
std::vector<float> paintedScales(float largest) {
  std::vector<float> scales;
  for (float q = kPulsePaintStep; q < largest - 1e-4f; q *= kPulsePaintStep) {
    scales.push_back(paintedScale(q, largest));
  }
  scales.push_back(largest);
  return scales;
}
}  // namespace

void UISettingView::start() {
  UpdateUI(0.0f, GlobalDataCenter::Instance().scores());
  ShowFireBar(false, engine::Color::white());
  // The pulse's paintings are made ahead, while the ring waits hidden for fire mode.
  if (m_circleBar != nullptr) {
    for (engine::Image* image : m_circleBar->getComponentsInChildren<engine::Image>(true)) {
      if (image->drawn) {
        image->drawnAhead = paintedScales(kRingPulseScale);
      }
    }
  }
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

void UISettingView::FireStart() {
  if (m_fireStartAge < 0.0f) {
    // The authored looks the moment returns to.
    if (m_imgFireFlash != nullptr) {
      m_flashPeak = m_imgFireFlash->color.a;
    }
    m_ringRects.clear();
    if (m_circleBar != nullptr) {
      for (engine::UIElement* e : m_circleBar->getComponentsInChildren<engine::UIElement>(true)) {
        m_ringRects.emplace_back(e, e->rect);
      }
    }
  }
  m_fireStartAge = 0.0f;
  if (m_imgFireFlash != nullptr) {
    m_imgFireFlash->object().setActive(true);
  }
  update();
}

void UISettingView::update() {
  if (m_fireStartAge < 0.0f) {
    return;
  }
  const float p = std::min(m_fireStartAge / kFireStartSeconds, 1.0f);
  const float ease = std::sin(p * 0.5f * engine::kPi);  // fast at first, settling at the end
  if (m_imgFireFlash != nullptr) {
    m_imgFireFlash->color.a = m_flashPeak * (1.0f - ease);
  }
  if (!m_ringRects.empty()) {
    // The ring and its parts grown about the ring's centre, back to their authored places as the
    // pulse settles.
    const float s = kRingPulseScale + (1.0f - kRingPulseScale) * ease;
    const engine::Rect& ring = m_ringRects.front().second;
    const float cx = ring.x + 0.5f * ring.w;
    const float cy = ring.y + 0.5f * ring.h;
    const float oversize = std::max(s, paintedScale(s, kRingPulseScale)) / s;
    for (auto& [element, r] : m_ringRects) {
      element->rect = engine::Rect{cx + (r.x - cx) * s, cy + (r.y - cy) * s, r.w * s, r.h * s};
      for (engine::Image* image : element->object().getComponents<engine::Image>()) {
        image->drawnOversize = oversize;
      }
    }
  }
  if (p >= 1.0f) {
    m_fireStartAge = -1.0f;
    if (m_imgFireFlash != nullptr) {
      m_imgFireFlash->color.a = m_flashPeak;
      m_imgFireFlash->object().setActive(false);
    }
    return;
  }
  m_fireStartAge += engine().time().deltaTime();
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
  m_imgFireFlash = map.map(m_imgFireFlash);
}
