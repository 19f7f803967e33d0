// The rate-us dialog on the scene the game runs with: when it is offered, its stars, and where
// the rate button sends the player.
#include "app/StateSnapshot.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "ui/StorePage.h"
#include "ui/UIController.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the rating dialog of the authored scene through clicks sent to the event system and
// through direct calls on the hub. Store visits are observed as "browser" trace events, whose
// addresses the fixture gathers in `pages`. The tests follow three things that outlast one
// showing: the level of the last offer, whether a rating was submitted, and whether the dialog has
// been shown before. Together these decide if a later offer or menu press opens the dialog again.
constexpr double kFrame = 1.0 / 60.0;

class RateUs : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the scene is built, so a page opened during start-up would be recorded too.
    e.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      if (ev == "browser") {
        pages.push_back(fields["url"].get<std::string>());
      }
    });
    refs = SceneAuthor::build(e);
    ui = refs.ui;
    dialog = ui->MUiMaskView;
    e.frame(kFrame);
  }
  /// Presses star `n` (1 to 5) as the player does.
  void pressStar(int n) {
    // Star objects are named from 1. A failed assertion here returns from this helper only, so the
    // calling test carries on.
    engine::SceneObject* star = dialog->object().find("Core/Stars/star" + std::to_string(n));
    ASSERT_NE(star, nullptr);
    ASSERT_TRUE(engine::EventSystem::of(e).click(*star)) << "star " << n;
  }
  void pressRate() { ASSERT_TRUE(engine::EventSystem::of(e).click(dialog->m_btnRateUs->object())); }
  void pressClose() {
    engine::SceneObject* close = dialog->object().find("Core/close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(engine::EventSystem::of(e).click(*close));
  }
  // Reads the mark under each star button by its own active flag, so it answers what is chosen
  // even while the dialog is hidden.
  std::vector<bool> marks() const {
    std::vector<bool> on;
    for (const engine::Button* star : dialog->starBtn) {
      on.push_back(star->object().child(0)->activeSelf());
    }
    return on;
  }

  engine::Engine e;
  SceneRefs refs;
  UIController* ui = nullptr;
  UIMaskView* dialog = nullptr;
  std::vector<std::string> pages;
};

TEST_F(RateUs, IsOfferedOnceAtEachCommentLevelAndNowhereElse) {
  for (int level = 1; level <= 45; ++level) {
    ui->ShowComment(level);
    const bool offered = level == 3 || level == 10 || level == 20 || level == 30 || level == 40;
    EXPECT_EQ(dialog->IsVisible(), offered) << "level " << level;
    if (offered) {
      EXPECT_EQ(GlobalDataCenter::Instance().IsShowComment(), level);
      // Closed first, so that a visible dialog after the next call could only come from a second
      // offer at the same level.
      dialog->onClickClose();
      ui->ShowComment(level);
      EXPECT_FALSE(dialog->IsVisible()) << "a second offer at level " << level;
    }
  }
}

TEST_F(RateUs, MovingOnFromTwoToThreeOffersItAndFromThreeToFourDoesNot) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  // The offer follows the level arrived at: moving on from 2 asks at 3, and the next press asks at
  // 4, which is no comment level.
  data.setLevel(2);
  ui->onClickNext();
  EXPECT_EQ(data.level(), 3);
  EXPECT_TRUE(dialog->IsVisible());
  EXPECT_TRUE(ui->MMainMenuView->IsVisible());  // the dialog lies over the start menu
  pressClose();
  ui->onClickNext();
  EXPECT_FALSE(dialog->IsVisible());
  EXPECT_TRUE(app::StateSnapshot::screens(*ui)["RateUs"].is_boolean());
}

TEST_F(RateUs, ThreeStarsRatedSendNobodyToTheStoreAndEndTheOffers) {
  ui->ShowComment(3);
  pressStar(3);
  EXPECT_EQ(marks(), (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(dialog->starCount, 3);
  pressRate();
  EXPECT_TRUE(pages.empty());
  // A submitted rating ends the offers for good, even at comment levels not yet reached; a plain
  // close does not, as a later test shows.
  EXPECT_TRUE(GlobalDataCenter::Instance().IsSubmitComment());
  EXPECT_FALSE(dialog->IsVisible());
  for (int level : {10, 20, 30, 40}) {
    ui->ShowComment(level);
    EXPECT_FALSE(dialog->IsVisible()) << "level " << level;
  }
}

TEST_F(RateUs, HighRatingsOpenTheStorePageOfTheDialogsId) {
  struct Case {
    int star;
    bool store;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    // The count outlives a closing, so it is zeroed for each case. Show is called directly because
    // ShowRateUS refuses once the dialog has been shown.
    dialog->starCount = 0;
    dialog->Show(true);
    pressStar(c.star);
    // Emptied just before rating, so the page counted can only come from the rate button and not
    // from the star press or an earlier case.
    pages.clear();
    pressRate();
    if (c.store) {
      ASSERT_EQ(pages.size(), 1u) << "star " << c.star;
      EXPECT_EQ(pages[0], "https://play.google.com/store/apps/details?id=com.pellet.plays.drift.tumbleorb");
    } else {
      EXPECT_TRUE(pages.empty()) << "star " << c.star;
    }
  }
}

TEST_F(RateUs, RatingWithoutAStarCountsAsRatedWithoutTheStore) {
  ASSERT_TRUE(ui->ShowRateUS(true));
  pressRate();
  EXPECT_TRUE(pages.empty());
  EXPECT_EQ(dialog->starCount, 0);
  EXPECT_TRUE(GlobalDataCenter::Instance().IsSubmitComment());
}

TEST_F(RateUs, FiveStarsStayChosenUntilTheDialogOpensAgain) {
  ui->ShowRateUS(true);
  pressStar(5);
  // Pressing a lower star after the fifth changes nothing: both the marks and the count stay at
  // five until Show clears the marks and lets a new choice in.
  pressStar(1);
  EXPECT_EQ(marks(), std::vector<bool>(5, true));
  EXPECT_EQ(dialog->starCount, 5);
  dialog->CloseMe();
  dialog->Show(true);
  EXPECT_EQ(marks(), std::vector<bool>(5, false));
  pressStar(2);
  EXPECT_EQ(marks(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(RateUs, ClosedAfterFourStarsTheNextOfferShowsNoMarksButStillRatesFour) {
  ui->ShowComment(3);
  pressStar(4);
  pressClose();
  EXPECT_FALSE(GlobalDataCenter::Instance().IsSubmitComment());
  ui->ShowComment(10);
  ASSERT_TRUE(dialog->IsVisible());
  // The marks and starCount are separate state: reopening clears the first and keeps the second.
  // With no star pressed this time, the rate button still acts on the 4 from level 3 and opens the
  // store.
  EXPECT_EQ(marks(), std::vector<bool>(5, false));
  pressRate();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find(StorePage::kRateUsAppId), std::string::npos);
}

TEST_F(RateUs, TheMenusRateButtonOpensTheDialogFirstThenTheMenusStorePage) {
  engine::SceneObject* rate = ui->MMainMenuView->object().find("rate");
  ASSERT_NE(rate, nullptr);
  EXPECT_TRUE(dialog->CanShow(true));
  ASSERT_TRUE(engine::EventSystem::of(e).click(*rate));
  EXPECT_TRUE(dialog->IsVisible());
  // The first opening stores this key; from then on CanShow(true) answers false and the menu's
  // button goes straight to the store.
  EXPECT_TRUE(GlobalDataCenter::Instance().HasParam(UIMaskView::kShowedKey));
  EXPECT_TRUE(pages.empty());
  pressClose();
  EXPECT_FALSE(dialog->CanShow(true));
  EXPECT_FALSE(ui->ShowRateUS(true));
  ASSERT_TRUE(engine::EventSystem::of(e).click(*rate));
  EXPECT_FALSE(dialog->IsVisible());
  // The menu opens a different app id from the one the dialog's rate button uses, so the two
  // addresses can't be swapped.
  EXPECT_EQ(pages, std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.quillworks.tumbleorb"});
}

TEST_F(RateUs, AnOfferAfterALevelAlsoStopsTheMenuFromOpeningTheDialog) {
  // An offer made by level spends the same first showing that the menu's button depends on, even
  // when the player only closes it.
  ui->ShowComment(3);
  pressClose();
  EXPECT_FALSE(ui->ShowRateUS(true));
}

TEST_F(RateUs, RatingDimsTheStarsAboveIt) {
  // Calls the handler directly with 2: the children at index 0 and 1 keep full alpha, and those
  // from index 2 up drop to 0.36.
  dialog->onClickRate(2);
  EXPECT_EQ(dialog->m_starsRate, 2);
  std::vector<float> alphas;
  for (std::size_t i = 0; i < dialog->m_stars->childCount(); ++i) {
    alphas.push_back(dialog->m_stars->child(i)->getComponent<engine::Image>()->color.a);
  }
  EXPECT_EQ(alphas, (std::vector<float>{1.0f, 1.0f, 0.36f, 0.36f, 0.36f}));
}

}  // namespace
