// The heads-up display: level numbers at the ends of the progress bar, the score, the fire ring
// that eases towards the fire meter, and the warning shown while fire mode is about to end.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/UIElement.h"

#include <utility>
#include <vector>

namespace engine {
class Image;
class Text;
}

class UISettingView : public engine::ComponentOf<UISettingView> {
 public:
  // -- Set by the scene author.
  engine::SceneObject* m_core = nullptr;   ///< Holder of the images SetColor tints.
  engine::Text* m_txtNumL = nullptr;       ///< The current level.
  engine::Text* m_txtNumR = nullptr;       ///< The next level.
  engine::Image* m_imgBar = nullptr;       ///< Level progress, by its fill amount.
  engine::Text* m_txtScore = nullptr;
  engine::SceneObject* m_objWarning = nullptr;   ///< Fire-ending warning; shown when active.
  engine::SceneObject* m_circleBar = nullptr;    ///< The fire ring; shown when active.
  engine::Image* m_imgCircleBar = nullptr;
  /// A soft glow under the ring, in the ring's colour, as far round as the ring; or nullptr.
  engine::Image* m_imgCircleGlow = nullptr;
  float m_targetCircleAmount = 0.0f;  ///< The fill the ring eases towards.
  /// A full-screen image that flashes as fire mode starts; hidden otherwise. Its authored colour's
  /// alpha is the flash's peak.
  engine::Image* m_imgFireFlash = nullptr;
  /// Seconds the fire-start flash fades over and the ring's pulse settles in.
  static constexpr float kFireStartSeconds = 0.45f;
  /// The ring's scale at the start of its pulse.
  static constexpr float kRingPulseScale = 1.7f;

  virtual void UpdateUI(float progress, int scores);
  virtual void ShowFireBar(bool show, const engine::Color& color);
  virtual void UpdateFireBar(float progress) { m_targetCircleAmount = progress; }
  virtual void ShowWarningFire(bool show);
  /// The moment fire mode lights: the screen flashes and the ring pulses from large to its size.
  virtual void FireStart();
  /// Tints the images directly under m_core, keeping each image's own alpha.
  void SetColor(const engine::Color& c);


  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
  void fixedUpdate() override;
  /// Runs the fire-start flash and pulse.
  void update() override;

 private:
  float m_fireStartAge = -1.0f;  ///< Seconds since FireStart; negative when none runs.
  float m_flashPeak = 0.0f;      ///< The flash image's authored alpha.
  /// The ring's elements (the ring first) and their authored places on the screen.
  std::vector<std::pair<engine::UIElement*, engine::Rect>> m_ringRects;
};
