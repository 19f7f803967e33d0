// The rate-us dialog: one to five stars and a rate button. Four or five stars send the player to
// the store page; any press on rate counts as rated, after which the game stops asking.
#pragma once

#include "ui/UIFramework.h"

#include <vector>

namespace engine {
class Button;
}

class UIMaskView : public engine::ComponentOf<UIMaskView, UIFramework> {
 public:
  /// Store key present once the dialog has been shown.
  static constexpr const char* kShowedKey = "rateus_is_showed";
  /// The fewest stars that open the store page.
  static constexpr int kStoreFromStars = 4;

  UIMaskView() { starBtn.reserve(kStars); }

  // -- Set by the scene author.
  /// Group whose children are the star buttons, lowest rating first; each star's first child is
  /// the mark that shows it chosen, and every child carries an interface image.
  engine::SceneObject* m_stars = nullptr;
  engine::SceneObject* m_core = nullptr;  ///< The dialog's panel.
  engine::Button* m_btnRateUs = nullptr;

  int m_starsRate = 0;                 ///< Set through onClickRate.
  std::vector<engine::Button*> starBtn;  ///< The active star buttons under m_stars, in scene order.
  bool isFiveStar = false;             ///< The fifth star was chosen: all marks stay on until re-enabled.
  int starCount = 0;                   ///< Stars chosen, 0 to 5; kept from one showing to the next.

  /// Whether the dialog may be shown: exactly while it has never been shown.
  bool CanShow(bool force) const;
  void onShowWnd() override;
  /// Clears the marks and the five-star lock.
  void Refresh();
  /// Chooses `id` + 1 stars (id 0 to 4).
  void ToggleOnClick(int id);
  /// Submits the rating: the store page for four stars or more, then rated and hidden.
  void onClickRateUS();
  void onClickClose();
  void CloseMe() { Hide(); }
  void onClickRate(int num);
  /// Dims the stars above `num`.
  void EnableStars(int num);
  /// Collects the star buttons and wires their clicks.
  void SetBtnEvent();

  void remapReferences(const engine::CloneMap& map) override;

 protected:
  void awake() override;
  void onEnable() override;
  /// Closing the dialog lets an interstitial held back for it show.
  void onDisable() override;

 private:
  static constexpr int kStars = 5;
  /// The star's mark (its first child), or nullptr.
  static engine::SceneObject* markOf(const engine::Button* star);
};
