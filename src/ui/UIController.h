// The interface hub: the one way from the game flow and the services to the screens, and from the
// player's choices on the screens back to the game flow; also the on-screen debug text.
#pragma once

#include "engine/Component.h"
#include "engine/Json.h"

#include <string>

namespace engine {
class Text;
}
class GameController;
class UIGameFailView;
class UIGameWinView;
class UISelectView;
class UISettingView;
class UIStartMenuView;

class UIController : public engine::ComponentOf<UIController> {
 public:
  /// Most lines the debug label holds; the next line starts it afresh.
  static constexpr int kDebugLines = 35;

  UIController() { _instance = this; }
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
  UISelectView* MUISelectView = nullptr;

  int m_txtDebugLines = 0;  ///< Lines in the debug label since it was last cleared.

  bool IsPlayBanner() const { return isPlayBanner; }
  void setIsPlayBanner(bool v) { isPlayBanner = v; }

  virtual void DebugOut(const std::string& str);
  virtual void ShowMainMenu(bool show);
  virtual void ShowGameOver(bool canContinue, int scores);
  virtual void ShowWin(int level);
  void ShowSelectView();
  /// Offers the rate-us dialog after a level; the dialog arrives with its own screen.
  void ShowComment(int level);
  /// Shows the rate-us dialog when it may be shown; false otherwise (no dialog in this scene).
  bool ShowRateUS(bool force);
  void ShowMessage(const std::string& text);
  void onClickContinue();
  void ContinueToGame();
  void onClickPlayMain() { ShowMainMenu(false); }
  void onClickNext();
  void onClickRestart();
  void InitADS();

  /// The "screens" object of the state snapshot: which screens are visible.
  engine::Json ScreensSnapshot() const;

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void start() override;

 private:
  static inline UIController* _instance = nullptr;
  bool isPlayBanner = false;  ///< Banner-shown flag; no flow of the game sets it.
};
