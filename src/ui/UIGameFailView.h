// The game-over screen: counts the score up, shows the best, offers one timed continue (a video,
// or a share on every fourth offer), then the restart control.
#pragma once

#include "ui/UIFramework.h"

namespace engine {
class Button;
class Text;
}

class UIGameFailView : public engine::ComponentOf<UIGameFailView, UIFramework> {
 public:
  static constexpr float kOfferSeconds = 6.5f;
  static constexpr float kNoThanksDelay = 1.4f;
  static constexpr float kScoreCountSeconds = 0.4f;

  // -- Set by the scene author.
  engine::SceneObject* m_restart = nullptr;   ///< Group with the restart control.
  engine::SceneObject* m_continue = nullptr;  ///< Group with both continue buttons and their countdowns.
  engine::SceneObject* m_noThanks = nullptr;
  engine::Text* m_txtTimer = nullptr;         ///< Countdown of the video continue.
  engine::Text* m_txtScores = nullptr;        ///< Its object carries an effect queue.
  engine::Text* m_txtBest = nullptr;
  engine::Button* ShareBtn = nullptr;
  engine::Button* ShareContinueBtn = nullptr;
  engine::Text* ShareTime = nullptr;          ///< Countdown of the share continue.
  engine::Button* videoContinueBtn = nullptr;

  float ContinueTime = kOfferSeconds;
  float m_timeShow = 0.0f;      ///< Remaining countdown; -1 once it ran out.
  int ShowContinueCount = 0;    ///< Offers since the last successful continue; in memory only.

  using UIFramework::Show;
  void Show(bool canContinue, int scores);
  void ShareEvent();
  void ShareContinueBtnEvent();
  void onClickContinueCancel() { CancelContinueInt(); }
  void ContinueToReset() { ShowContinueCount = 0; }
  void CancelContinueInt();
  void ShowNoThanks();
  void SetTimeAmount(float time);

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;
  void update() override;
};
