// The interface hub: the one way from the game flow and the services to the screens, and from the
// player's choices on the screens back to the game flow; also the on-screen debug text, the rules
// for offering the rate-us dialog and the level background picture.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "ui/PictureOnFirstUse.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine
class GameController;
class UIGameFailView;
class UIGameWinView;
class UIMaskView;
class UISelectBallView;
class UISettingView;
class UIStartMenuView;

class UIController : public engine::ComponentOf<UIController> {
 public:
  /// Most lines the debug label holds; the next line starts it afresh.
  static constexpr int kDebugLines = 35;
  /// Levels after which moving on offers the rate-us dialog, until the player rates.
  static constexpr std::array<int, 5> kCommentLevels{3, 10, 20, 30, 40};
  /// Moving on to a multiple of this level changes the background picture.
  static constexpr int kBackGroundEvery = 5;

  UIController() = default;
  UIController(const UIController& o);
  ~UIController() override;
  static UIController* Instance() { return _instance; }

  // -- Set by the scene author.
  engine::Text* m_txtDebug = nullptr;
  UISettingView* MUiSettingView = nullptr;
  GameController* MGameController = nullptr;
  UIStartMenuView* MMainMenuView = nullptr;
  UIGameFailView* MUiGameFailView = nullptr;
  UIGameWinView* MUiGameWinView = nullptr;
  UIMaskView* MUiMaskView = nullptr;
  UISelectBallView* MUISelectView = nullptr;
  /// Level background pictures in the order they are shown; at least one. Each is drawn when it
  /// is first shown.
  std::vector<PictureOnFirstUse> BackGround;
  /// The background picture over the level's backdrop, behind the column; the author sets the
  /// picture it shows at start.
  engine::SpriteRenderer* BackTexture = nullptr;

  int m_txtDebugLines = 0;  ///< Lines in the debug label since it was last cleared.
  int backGroundId = 0;     ///< Index into BackGround of the picture shown last; memory only.

  bool IsPlayBanner() const { return isPlayBanner; }
  void setIsPlayBanner(bool v) { isPlayBanner = v; }

  virtual void DebugOut(const std::string& str);
  virtual void ShowMainMenu(bool show);
  virtual void ShowGameOver(bool canContinue, int scores);
  virtual void ShowWin(int level);
  void ShowSelectView();
  /// Offers the rate-us dialog after moving on to `level`: at the comment levels, once each, until
  /// the player has rated.
  void ShowComment(int level);
  /// Whether moving on to `level` offers the rate-us dialog (what ShowComment would do).
  bool CommentDue(int level) const;
  /// The rate-us dialog is up, or about to be offered by the move to the next level under way.
  bool RateUsShowing() const;
  /// Shows the rate-us dialog when it may be shown (it never was); answers whether it did.
  bool ShowRateUS(bool force);
  void ShowMessage(const std::string& text);
  void onClickContinue();
  /// Resumes the crashed attempt and hides the game-over screen; answers whether it did. A reward
  /// or share that arrives with no crash pending (on the start menu, mid-drive, a second time,
  /// after a restart) resumes nothing.
  bool ContinueToGame();
  void onClickPlayMain() { ShowMainMenu(false); }
  void onClickNext();
  void onClickRestart();
  void InitADS();


  void remapReferences(const engine::CloneMap& map) override;

 protected:
  /// Becomes the single instance until onDestroy().
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  /// Moves on to the next picture of BackGround, wrapping to the first.
  void NextBackGround();

  static inline UIController* _instance = nullptr;
  bool isPlayBanner = false;  ///< Banner-shown flag; no flow of the game sets it.
  bool m_rateUsComing = false;  ///< Set while onClickNext rebuilds a level after which it offers the dialog.
};
