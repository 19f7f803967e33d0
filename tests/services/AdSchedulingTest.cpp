// When the interstitial shows, what the rewarded video's reports do, and what shares resume.
#include "app/StateSnapshot.h"
#include "ServicesRig.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "services/CallbackHandler.h"
#include "services/SDKUtil.h"
#include "ui/UIMaskView.h"
#include "ui/UIStartMenuView.h"

#include <functional>

namespace {

using AdScheduling = ServicesRig;

TEST_F(AdScheduling, StartUpHandsTheProxyOverAndRequestsInterstitialAndVideoOnce) {
  // The rig sets its trace sink before it adds the bridge and builds the scene, so the calls made
  // during start-up are already recorded here.
  const auto native = traced("native");
  // The least that start-up must send is the hand-over and the two requests counted below. The
  // assertion stops the test early, since the next lines index the list.
  ASSERT_GE(native.size(), 3u);
  EXPECT_EQ(native[0]["method"], "ADSDKInit");
  EXPECT_EQ(native[0]["args"], engine::Json::array({"com.qor.tavimo.adslibrary.RequestCallback"}));
  EXPECT_EQ(traced("native", {{"method", "request"}}).size(), 2u);
  // Two requests in all with one for each id means that neither placement is asked for twice and
  // that no third one is asked for.
  EXPECT_EQ(traced("native", {{"method", "request"}, {"args", {11}}}).size(), 1u);
  EXPECT_EQ(traced("native", {{"method", "request"}, {"args", {21}}}).size(), 1u);
}

TEST_F(AdScheduling, LaunchBuildShowsNoInterstitialHoweverLongTheFirstLevelWaits) {
  // Both placements report loaded, so the lack of an advertisement cannot be the reason that
  // nothing shows.
  scripted->setLoaded({11, 21});
  run(40.0);  // no press: the play-time clock does not run
  game->Restart();
  EXPECT_EQ(shows(11), 0u);
  // No GetEnterCount either: the restart did not even count as an opportunity, which is different
  // from an opportunity with nothing to show.
  EXPECT_EQ(events("GetEnterCount"), 0u);
}

TEST_F(AdScheduling, PlayTimeAddsUpOverRestartsUntilThirtySeconds) {
  scripted->setLoaded({11});
  play(20.0);
  game->Restart();
  EXPECT_EQ(shows(11), 0u);
  // The 20 s kept over the first restart and these 15 s make 35 s, past the threshold; neither
  // stretch would reach thirty on its own.
  play(15.0);
  game->Restart();
  EXPECT_EQ(shows(11), 1u);
  // The show puts the clock back to zero, so the next interstitial needs a full thirty seconds
  // again.
  EXPECT_DOUBLE_EQ(game->curBattleTime, 0.0);
  // The opportunity's events, in order, right before the show.
  std::vector<std::string> order;
  // The trace mixes several kinds of event, and some analytics lines, such as the one for the
  // start call, have no name. Both checks therefore come before the read.
  for (const auto& l : lines) {
    if (l["ev"] == "analytics" && l.contains("name")) {
      order.push_back(l["name"]);
    }
  }
  const std::vector<std::string> tail(order.end() - 3, order.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"GetEnterCount", "PlayEnterCount", "PlayVideoPos"}));
  EXPECT_EQ(traced("analytics", {{"name", "PlayVideoPos"}}).back()["params"],
            (engine::Json{{"Level", "1"}, {"VideoPos", "EnterADS"}}));
}

TEST_F(AdScheduling, ExactlyThirtySecondsOfPlayIsEnough) {
  scripted->setLoaded({11});
  // Setting the clock by hand gives exactly 30, with no frame rounding, so this part checks only
  // that the comparison includes the threshold itself.
  game->curBattleTime = 30.0f;
  game->Restart();
  EXPECT_EQ(shows(11), 1u);
  // 1,800 frames of 1/60 s, as a headless run plays them: 30.000 s, not a rounding short of it.
  game->IsBattle = true;
  for (int f = 0; f < 1800; ++f) {
    e.frame(kFrame);
  }
  game->Restart();
  // The count runs over the whole test: one show from the clock set by hand and one from the 1,800
  // frames.
  EXPECT_EQ(shows(11), 2u);
}

// The rate-us dialog after a finish and the interstitial of the same rebuild: one at a time, the
// dialog first, the advertisement once it closes; the play time is spent at the rebuild as ever.
TEST_F(AdScheduling, InterstitialWaitsForTheRateUsDialogToClose) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  data.setLevel(2);
  data.setIsSubmitComment(false);
  data.setIsShowComment(0);
  scripted->setLoaded({11, 21});
  // With 31 s played, the interstitial falls due at the same rebuild that offers the dialog.
  play(31.0);
  game->onFinish();
  ui->onClickNext();  // to level 3, which offers the dialog
  ASSERT_TRUE(ui->MUiMaskView->IsVisible());
  EXPECT_EQ(shows(11), 0u) << "the advertisement went up over the dialog";
  // The opportunity is counted and the clock is reset at the rebuild, although the show itself is
  // still held back. Waiting for the dialog neither adds play time nor counts a second
  // opportunity.
  EXPECT_EQ(events("GetEnterCount"), 1u);
  EXPECT_DOUBLE_EQ(game->curBattleTime, 0.0);
  // A second of frames with the dialog still open shows that the wait ends with the close and not
  // after some time.
  run(1.0);
  EXPECT_EQ(shows(11), 0u);
  ui->MUiMaskView->onClickClose();
  // The show comes from the close itself, as no frame runs between the two lines.
  EXPECT_EQ(shows(11), 1u);
  // More frames after the close must not show it again: the held advertisement is released once.
  run(0.5);
  EXPECT_EQ(shows(11), 1u);
  data.setLevel(1);
}

TEST_F(AdScheduling, ThresholdWithoutALoadedInterstitialSpendsThePlayTime) {
  scripted->setLoaded({21});
  play(31.0);
  game->Restart();
  // GetEnterCount reports that the threshold was reached, PlayEnterCount that an advertisement
  // really went up. The first without the second is how an opportunity with nothing loaded looks
  // in the reports.
  EXPECT_EQ(events("GetEnterCount"), 1u);
  EXPECT_EQ(events("PlayEnterCount"), 0u);
  EXPECT_EQ(shows(11), 0u);
  // The clock is reset even though nothing was shown, so the next chance comes after another
  // thirty seconds and not at the next restart.
  EXPECT_DOUBLE_EQ(game->curBattleTime, 0.0);
  EXPECT_NE(std::find(logs.begin(), logs.end(), "IsLoadAd++11++++False"), logs.end());
}

TEST_F(AdScheduling, RewardForTheVideoResumesTheFailedAttempt) {
  scripted->setLoaded({21});
  crash();
  ASSERT_TRUE(offerShown());
  // The press goes through the event system instead of calling the handler, so the button's wiring
  // is checked as well.
  EXPECT_TRUE(engine::EventSystem::of(e).click(fail->videoContinueBtn->object()));
  EXPECT_EQ(shows(21), 1u);
  // The test sends the native side's report itself. It is this report that resumes the attempt.
  scripted->callback("onAdRewarded", "21");
  EXPECT_EQ(continues(), 1u);
  EXPECT_FALSE(fail->IsVisible());
  const auto success = traced("analytics", {{"name", "ContinueSuccess"}});
  ASSERT_EQ(success.size(), 1u);
  EXPECT_EQ(success[0]["params"]["ADSOrShare"], "ADS");
  EXPECT_NE(std::find(logs.begin(), logs.end(), "ads: rewarded video watched to the end, placement 21"), logs.end());
}

TEST_F(AdScheduling, RewardsResumeForTheTwoContinuePlacementsOnly) {
  const struct {
    const char* id;
    std::size_t resumes;
  } cases[] = {{"21", 1u}, {"22", 1u}, {"23", 0u}, {"11", 0u}};
  // The trace is not cleared between cases, so the expected count is a running total: 1 after 21,
  // 2 after 22, and still 2 after 23 and 11.
  std::size_t expected = 0;
  for (const auto& c : cases) {
    // crash() kills the ball only if it is not killed already, and then opens the screen with the
    // offer in either case. Each id therefore starts from a visible offer, whether or not the one
    // before it resumed.
    crash();
    scripted->callback("onAdRewarded", c.id);
    expected += c.resumes;
    EXPECT_EQ(continues(), expected) << "reward for " << c.id;
    EXPECT_EQ(fail->IsVisible(), c.resumes == 0u) << "reward for " << c.id;
    // An id that does not resume leaves the screen up, so it is closed before the next case.
    fail->Hide();
  }
}

// A reward or share success is a continue only while the attempt that crashed is the current one.
TEST_F(AdScheduling, RewardOrShareWithNoCrashPendingResumesNothing) {
  const auto reward = [&] { scripted->callback("onAdRewarded", "21"); };
  const auto share = [&] {
    // A success report means a continue only when the last share started was one to continue, so
    // that share is started first. Without it the report would prove nothing about the pending
    // crash.
    SDKUtil::Instance().ShareFaceBook(ShareType::Continue);
    scripted->callback("ShareSuc", "");
  };
  // The two lambdas have different types; wrapping both in std::function gives the list one
  // element type.
  for (const auto& pay : {std::function<void()>(reward), std::function<void()>(share)}) {
    game->Restart();
    run(0.2);
    pay();  // on the start menu
    EXPECT_EQ(continues(), 0u) << "on the start menu";
    refs.mover->PresseMove(true);
    run(0.1);
    // The height is kept from just before the report, because a resume that wrongly went through
    // would move the ball.
    const float driving = refs.ball->position().y;
    pay();  // mid-drive
    EXPECT_EQ(continues(), 0u) << "mid-drive";
    EXPECT_EQ(app::StateSnapshot::ball(*refs.mover)["state"], "driving");
    EXPECT_NEAR(refs.ball->position().y, driving, 1e-4f) << "the driving ball was pulled back";
    // A report that resumes nothing must not use up the attempt's continue either, or the real
    // crash below could no longer be resumed.
    EXPECT_FALSE(game->continued()) << "the attempt's continue was spent";
    refs.mover->PresseMove(false);
    crash();
    pay();
    EXPECT_EQ(continues(), 1u) << "the crashed attempt resumes";
    pay();  // twice
    EXPECT_EQ(continues(), 1u) << "a second report";
    crash();
    // The restart comes after a crash whose offer was open, so it has to drop that crash as well
    // as begin a new attempt.
    game->Restart();
    pay();  // after a restart
    EXPECT_EQ(continues(), 1u) << "after a restart";
    EXPECT_FALSE(game->continued());
    EXPECT_EQ(events("ContinueSuccess"), 1u) << "only the one continue is reported";
    // The counting helpers read this list, so clearing it lets the second way of paying start from
    // zero again.
    lines.clear();
  }
}

TEST_F(AdScheduling, NonRewardWithdrawsTheOfferOnlyForPlacement22) {
  scripted->setLoaded({21});
  crash();
  ASSERT_TRUE(offerShown());
  scripted->callback("onAdDontRewarded", "21");
  EXPECT_TRUE(offerShown());
  scripted->callback("onAdDontRewarded", "22");
  // offerShown() needs both a visible screen and an active Continue object. With the screen still
  // visible on the next line, only the offer itself was withdrawn.
  EXPECT_FALSE(offerShown());
  EXPECT_TRUE(fail->IsVisible());
  EXPECT_EQ(continues(), 0u);
}

TEST_F(AdScheduling, CallbacksAreTracedAsTheyReachTheGame) {
  scripted->callback("onAdFail", "no fill");
  scripted->callback("onAdRewarded", "23");
  const auto cb = traced("callback");
  ASSERT_EQ(cb.size(), 2u);
  // The whole line is compared, so the "ev" field that the rig's sink adds has to be listed too.
  EXPECT_EQ(cb[0], (engine::Json{{"method", "onAdFail"}, {"args", {"no fill"}}, {"ev", "callback"}}));
  // The id goes in as the text "23" and is traced as the number 23, while the message of onAdFail
  // stays text.
  EXPECT_EQ(cb[1]["args"], engine::Json::array({23}));
}

TEST_F(AdScheduling, LoadReportsSetTheirFlagsAndOtherIdsOnlyWriteTheGenericLine) {
  SDKUtil& sdk = SDKUtil::Instance();
  EXPECT_FALSE(sdk.OfflineIsLoad);
  // Start-up has written log lines of its own; they are dropped so that the full list can be
  // compared below.
  logs.clear();
  scripted->callback("onAdLoadWithPos", "22");
  EXPECT_FALSE(sdk.OfflineIsLoad || sdk.EnterIsLoad || sdk.BannerIsLoad);
  EXPECT_EQ(logs, (std::vector<std::string>{"onAdLoadWithPos: null adpos=22"}));
  scripted->callback("onAdLoadWithPos", "21");
  scripted->callback("onAdLoadWithPos", "11");
  // Placement 21 sets OfflineIsLoad and 11 sets EnterIsLoad; neither report touches the banner's
  // flag.
  EXPECT_TRUE(sdk.OfflineIsLoad);
  EXPECT_TRUE(sdk.EnterIsLoad);
  EXPECT_FALSE(sdk.BannerIsLoad);
}

TEST_F(AdScheduling, ShareSuccessResumesOnlyAShareToContinue) {
  crash();
  scripted->callback("ShareSuc", "");  // no share started since launch
  EXPECT_EQ(events("ShareSussece"), 0u);
  EXPECT_EQ(continues(), 0u);

  SDKUtil::Instance().ShareFaceBook(ShareType::HomePage);
  scripted->callback("ShareSuc", "");
  EXPECT_EQ(continues(), 0u);
  EXPECT_TRUE(fail->IsVisible());
  // The success is still reported, under the label of the place the share started from, even when
  // it resumes nothing.
  EXPECT_EQ(traced("analytics", {{"name", "ShareSussece"}}).back()["params"]["ShareSuccess"], "Main");

  SDKUtil::Instance().ShareFaceBook(ShareType::Continue);
  // A failed share leaves the pending kind as it was, so the success that follows still counts as
  // a share to continue.
  scripted->callback("ShareFail", "");
  EXPECT_EQ(continues(), 0u);
  scripted->callback("ShareSuc", "");
  EXPECT_EQ(continues(), 1u);
  EXPECT_FALSE(fail->IsVisible());
  const auto success = traced("analytics", {{"name", "ShareSussece"}});
  EXPECT_EQ(success.back()["params"]["ShareSuccess"], "Death");
  EXPECT_EQ(traced("analytics", {{"name", "ContinueSuccess"}}).back()["params"]["ADSOrShare"], "Share");
}

TEST_F(AdScheduling, ASecondShareBeforeTheFirstReportsDecidesWhatTheFirstSuccessDoes) {
  crash();
  SDKUtil::Instance().ShareFaceBook(ShareType::Continue);
  // Only the kind of the latest share is remembered, so Clearing replaces Continue and the success
  // below resumes nothing.
  SDKUtil::Instance().ShareFaceBook(ShareType::Clearing);
  scripted->callback("ShareSuc", "");
  EXPECT_EQ(continues(), 0u);
  EXPECT_EQ(traced("analytics", {{"name", "ShareSussece"}}).back()["params"]["ShareSuccess"], "Clearing");
  // Both shares still reach the native side; only the memory of what the first one was for is
  // lost.
  const auto shares = traced("native", {{"method", "startShareFB"}});
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_EQ(shares[0]["target"], SDKUtil::kFacebookShareClass);
  EXPECT_EQ(shares[0]["args"], engine::Json::array({"hello"}));
}

TEST_F(AdScheduling, MessengerShareLeavesThePendingShareAlone) {
  SDKUtil::Instance().ShareFaceBook(ShareType::HomePage);
  SDKUtil::Instance().ShareMessenger("t", "c", "p");
  // A success report after this would still be taken as one for the home page share, since the
  // Messenger share does not record a kind of its own.
  EXPECT_EQ(CallbackHandler::shareType(), ShareType::HomePage);
  const auto m = traced("native", {{"method", "startShareMessenger"}});
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]["target"], SDKUtil::kMessengerShareClass);
  EXPECT_EQ(m[0]["args"], (engine::Json::array({"t", "c", "p"})));
}

TEST_F(AdScheduling, RankingButtonsOpenTheActivitysScreens) {
  engine::SceneObject& menu = ui->MMainMenuView->object();
  ASSERT_TRUE(menu.activeInHierarchy());
  run(kFrame);  // the buttons are wired before the menu's first frame
  EXPECT_TRUE(engine::EventSystem::of(e).click(*menu.find("rankind")));
  EXPECT_TRUE(engine::EventSystem::of(e).click(*menu.find("achievement")));
  EXPECT_EQ(traced("native", {{"method", "showRanking"}}).size(), 1u);
  EXPECT_EQ(traced("native", {{"method", "showAchievement"}}).size(), 1u);
}

// Outside the app there is no activity: nothing is asked of it, nothing loads or shows.
TEST(NoActivity, VideoIsNeverLoadedAndNothingIsSent) {
  engine::Engine e;
  std::vector<std::string> evs;
  // The sink is set before the scene is built, so a native call made during start-up would be
  // counted too.
  e.trace().setSink([&](std::string_view ev, const engine::Json&) { evs.emplace_back(ev); });
  e.addSystem(engine::DesktopBridge::withoutActivity());
  SceneRefs refs = SceneAuthor::build(e);
  e.frame(1.0 / 60.0);
  EXPECT_FALSE(SDKUtil::Instance().IsADLoaded(21));
  refs.ui->ShowGameOver(true, 5);
  // The handler is called directly because the offer stays hidden without a loaded video, which
  // the last line of the test checks.
  refs.ui->onClickContinue();
  SDKUtil::Instance().ShareFaceBook(ShareType::Clearing);
  EXPECT_EQ(std::count(evs.begin(), evs.end(), "native"), 0);
  const engine::SceneObject* cont = refs.ui->MUiGameFailView->object().find("Continue");
  EXPECT_FALSE(cont->activeSelf());
}

}  // namespace
