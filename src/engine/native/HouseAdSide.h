// The desktop's native side: house ads and shares in place of the app's ad library and share code.
//
// Placements load a short (real) time after they are requested, report "onAdLoadWithPos" to the
// proxy, and load again the same time after they were shown. An interstitial is a card with a
// close control; a rewarded placement is a "video" that runs for a few seconds with a countdown
// and a skip control, and reports "onAdRewarded" when it is closed after the countdown, or
// "onAdDontRewarded" when it is skipped; a banner is a strip at the bottom until "removeBanner".
// The game runs on behind a card, which takes every press. A share puts the
// share text on the clipboard and reports "ShareSuc" (or "ShareFail" when there is no clipboard) to
// the share target in the next frame, and shows a brief note that it was copied. Ranking and
// achievements show the local board: the scores and awards the game reports ("submitScore" score
// level, "unlockAchievement" id title), kept in the data dir, with the entries of a board file
// written by hand.
//
// Everything is drawn with the engine's interface elements on a root object of its own, created
// last and so drawn over everything else.
#pragma once

#include "engine/core/Handle.h"
#include "engine/native/NativeAdSettings.h"
#include "engine/native/LocalBoard.h"
#include "engine/native/NativeAdSide.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Button;
class Image;
class SceneObject;
class Text;

class HouseAdSide final : public NativeAdSide {
 public:
  /// The root object of a card (ad, video or board) and of the banner strip.
  static constexpr const char* kCardName = "HouseAd";
  static constexpr const char* kBannerName = "HouseBanner";
  /// The brief note that a share's line is on the clipboard.
  static constexpr const char* kNoteName = "HouseNote";
  /// Entries a board card lists at most.
  static constexpr std::size_t kBoardEntries = LocalBoard::kEntries;

  HouseAdSide(Engine& engine, NativeAdSettings settings);
  ~HouseAdSide() override;

  NativeValue call(std::string_view method, const NativeArgs& args) override;
  NativeClassPtr findClass(std::string_view name) override;
  void tick(Engine& engine) override;

  /// The placement shown on the card, 0 when no ad is up.
  int showing() const { return m_showing; }

 private:
  struct Placement {
    AdPlacementKind kind = AdPlacementKind::Interstitial;
    bool loaded = false;
    double loadsAt = -1.0;  ///< Real seconds at which a pending load completes; negative: none pending.
  };

  void request(int id);
  void show(int id);
  /// Closes the card; for a rewarded placement reports whether the video ran to its end.
  void close();
  void showBoard(const std::string& title, const std::vector<std::string>& entries);
  /// The card's root: a dimmed full-screen panel that takes presses, with a card in its middle.
  SceneObject& openCard(const std::string& tag, const std::string& title);
  void share(const std::string& text);
  /// A brief note over the game that goes by itself.
  void showNote(const std::string& text);

  Engine& m_engine;
  NativeAdSettings m_settings;
  NativeObjectPtr m_proxy;
  NativeObjectPtr m_adObject;  ///< What load reports carry as "the ad".
  std::map<int, Placement> m_placements;
  std::map<std::string, NativeClassPtr, std::less<>> m_shareClasses;

  LocalBoard m_board;

  Handle<SceneObject> m_card;
  Handle<SceneObject> m_banner;
  Handle<SceneObject> m_note;
  double m_noteEndsAt = 0.0;  ///< Real seconds.
  int m_showing = 0;
  double m_videoEndsAt = 0.0;  ///< Real seconds.
  Text* m_countdown = nullptr;
  Text* m_controlLabel = nullptr;
  Image* m_progress = nullptr;
};

}  // namespace engine
