// The persistent game state: defaults of a fresh install, writes that save, the conditional
// writes, timers, the first-start day, temporary values, coins, counters and remote settings.
#include "state/GlobalDataCenter.h"

#include "engine/core/Engine.h"
#include "engine/store/ManualLocalClock.h"
#include "engine/store/StoreServices.h"
#include "support/TempDir.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Culture;
using engine::Engine;
using engine::EngineConfig;
using engine::LocalTime;
using engine::ManualLocalClock;
using namespace std::chrono;

// Builds a local time with no time zone; leaving out the time of day gives midnight.
LocalTime at(year_month_day d, hours h = 0h, minutes m = 0min, seconds s = 0s) {
  return LocalTime{local_days{d}} + h + m + s;
}

// The start lies on a whole second, so tests that need a fraction of a second add it themselves.
const LocalTime kStart = at(2026y / December / 22, 14h, 30min);

/// A running engine with a clock the test sets; its store is in memory unless a dir is given.
struct GameRun {
  explicit GameRun(LocalTime now = kStart, std::filesystem::path dataDir = {})
      : engine(EngineConfig{true, 1, std::move(dataDir)}) {
    auto c = std::make_unique<ManualLocalClock>(now);
    // The pointer is taken before the clock is moved into the store services, which own it from
    // then on. The test uses it to move time, and must not use it after the engine is gone.
    clock = c.get();
    engine::StoreServices::of(engine).setClock(std::move(c));
    // The invariant culture fixes the text of stored dates, so the exact strings compared below do
    // not depend on the machine's language.
    engine::StoreServices::of(engine).setCulture(Culture::invariant());
  }
  // There is one instance for the whole process, and it works on the store of the engine now
  // running. The first call on a new store also writes the first-start day.
  GlobalDataCenter& data() { return GlobalDataCenter::Instance(); }
  engine::PrefsStore& store() { return engine::StoreServices::of(engine).prefs(); }

  Engine engine;
  ManualLocalClock* clock = nullptr;
};

/// A run with the interface hub in its scene, recording the hub's diagnostic lines.
struct GameRunWithHub : GameRun {
  GameRunWithHub() {
    // The base run is complete by now, so the engine, its clock and its culture are ready before
    // the hub joins the scene.
    engine.scene().create("UI").addComponent<UIController>();
    engine.trace().setSink([this](std::string_view ev, const engine::Json& fields) {
      // The trace carries other events too; only the debug lines hold the hub's text.
      if (ev == "debug") {
        lines.push_back(fields.at("text").get<std::string>());
      }
    });
  }
  std::vector<std::string> lines;
};

TEST(GlobalDataCenter, FreshInstallReadsTheDefaults) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  EXPECT_EQ(d.level(), 1);
  // Level and coins are the two whole numbers that do not start at zero; the loop below covers
  // those that do.
  EXPECT_EQ(d.coins(), 100);
  for (int v : {d.FirstGame(), d.scores(), d.bestScores(), d.IsShowComment(), d.adCounter(),
                d.RewardedCount(), d.GetParamInt("SelectBall", 0), d.GetParamInt("quality_test", 0)}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_FALSE(d.muteSFX());
  EXPECT_FALSE(d.muteVibro());
  EXPECT_FALSE(d.IsSubmitComment());
  EXPECT_FALSE(d.HasParam("init_ads_delay"));
  EXPECT_EQ(d.GetParamFloat("init_ads_delay", 1.0f), 1.0f);
  EXPECT_FALSE(d.HasParam("rateus_is_showed"));
  EXPECT_FALSE(d.IsRemoteSettingsUpdated());
  // The first request wrote the first-start day, and saved it.
  EXPECT_EQ(run.store().getText("first_start_day"), "Tuesday, 22 December 2026");
  EXPECT_FALSE(run.store().hasUnsavedChanges());
  EXPECT_EQ(d.DaysFromStart(), 0);
}

TEST(GlobalDataCenter, EveryPropertyWriteStoresItsKeyAndSavesAtOnce) {
  struct Case {
    const char* key;
    std::function<void(GlobalDataCenter&)> write;
    std::function<int(GlobalDataCenter&)> read;
    int stored;
  };
  const Case cases[] = {
      {"FirstGame", [](GlobalDataCenter& d) { d.setFirstGame(1); }, [](GlobalDataCenter& d) { return d.FirstGame(); }, 1},
      {"curr_level", [](GlobalDataCenter& d) { d.setLevel(12); }, [](GlobalDataCenter& d) { return d.level(); }, 12},
      {"scores", [](GlobalDataCenter& d) { d.setScores(33); }, [](GlobalDataCenter& d) { return d.scores(); }, 33},
      {"num_coins", [](GlobalDataCenter& d) { d.setCoins(7); }, [](GlobalDataCenter& d) { return d.coins(); }, 7},
      {"isComment", [](GlobalDataCenter& d) { d.setIsShowComment(5); }, [](GlobalDataCenter& d) { return d.IsShowComment(); }, 5},
      {"ad_counter", [](GlobalDataCenter& d) { d.setAdCounter(2); }, [](GlobalDataCenter& d) { return d.adCounter(); }, 2},
      {"rewarded_counter", [](GlobalDataCenter& d) { d.setRewardedCount(4); }, [](GlobalDataCenter& d) { return d.RewardedCount(); }, 4},
      {"sfx_mute", [](GlobalDataCenter& d) { d.setMuteSFX(true); }, [](GlobalDataCenter& d) { return int{d.muteSFX()}; }, 1},
      {"vibro_mute", [](GlobalDataCenter& d) { d.setMuteVibro(true); }, [](GlobalDataCenter& d) { return int{d.muteVibro()}; }, 1},
      {"isSubmit", [](GlobalDataCenter& d) { d.setIsSubmitComment(true); }, [](GlobalDataCenter& d) { return int{d.IsSubmitComment()}; }, 1},
      {"best_scores", [](GlobalDataCenter& d) { d.setBestScores(40); }, [](GlobalDataCenter& d) { return d.bestScores(); }, 40},
      {"SelectBall", [](GlobalDataCenter& d) { d.SetParam("SelectBall", 3); }, [](GlobalDataCenter& d) { return d.GetParamInt("SelectBall", 0); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Every case gets a new run with an empty store, so no value written by one case can satisfy
    // another.
    GameRun run;
    // The data is requested before the saves are counted, because the first request writes and
    // saves the first-start day. Taken the other way round, the count would rise by two.
    GlobalDataCenter& d = run.data();
    const auto saves = run.store().saveCount();
    c.write(d);
    // Reading the store by its key and then through the getter checks both halves: a getter and a
    // setter that shared a wrong key would still agree with each other.
    EXPECT_EQ(run.store().getInt(c.key), c.stored);
    EXPECT_EQ(c.read(d), c.stored);
    // Exactly one more save: the write is neither left for later nor saved twice.
    EXPECT_EQ(run.store().saveCount(), saves + 1);
    EXPECT_FALSE(run.store().hasUnsavedChanges());
  }
}

TEST(GlobalDataCenter, SwitchesStoreOneAndZero) {
  GameRun run;
  // The switch is turned on first, so the 0 read back comes from a real write and not from a key
  // that was never stored.
  run.data().setMuteSFX(true);
  run.data().setMuteSFX(false);
  EXPECT_EQ(run.store().getInt("sfx_mute"), 0);
  EXPECT_FALSE(run.data().muteSFX());
  // Any stored integer but 0 reads as on.
  run.data().SetParam("vibro_mute", 5);
  EXPECT_TRUE(run.data().muteVibro());
}

TEST(GlobalDataCenter, BestScoresOnlyRisesAndALowerScoreSavesNothing) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  d.setBestScores(8);
  const auto saves = run.store().saveCount();
  d.setBestScores(5);
  // An equal score counts as no improvement, so it writes nothing, just like the lower one before
  // it.
  d.setBestScores(8);
  EXPECT_EQ(d.bestScores(), 8);
  EXPECT_EQ(run.store().saveCount(), saves);
  d.setBestScores(9);
  EXPECT_EQ(d.bestScores(), 9);
  EXPECT_EQ(run.store().saveCount(), saves + 1);
}

TEST(GlobalDataCenter, SubmitCommentCanBeSetButNeverCleared) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  d.setIsSubmitComment(false);
  // On a fresh store, writing false does not even create the key; only true is ever stored.
  EXPECT_FALSE(d.HasParam("isSubmit"));
  d.setIsSubmitComment(true);
  d.setIsSubmitComment(false);
  EXPECT_TRUE(d.IsSubmitComment());
  EXPECT_EQ(run.store().getInt("isSubmit"), 1);
}

TEST(GlobalDataCenter, ValueOfAnotherKindUnderAKnownKeyReadsAsTheDefault) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  // Text under a whole-number key, then a fraction under another, then a whole number under a
  // fraction's key. None is converted: 5.0 does not read as 5 coins, nor 2 as a delay of 2.0.
  d.SetParam("curr_level", "three");
  d.SetParam("num_coins", 5.0f);
  d.SetParam("init_ads_delay", 2);
  EXPECT_EQ(d.level(), 1);
  EXPECT_EQ(d.coins(), 100);
  EXPECT_EQ(d.GetParamFloat("init_ads_delay", 1.0f), 1.0f);
  // The value is still there under its key; only a read as the wrong kind falls back to the
  // default.
  EXPECT_TRUE(d.HasParam("init_ads_delay"));
}

TEST(GlobalDataCenter, TimerOfSixtySecondsReadsFiftyNineOrSixtyAndRunsOut) {
  // Set on a whole second the timer reads 60; set later in the second, the dropped fraction
  // leaves 59.
  const struct {
    milliseconds into;
    int left;
  } cases[] = {{0ms, 60}, {1ms, 59}, {700ms, 59}, {999ms, 59}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.into.count());
    // With 700 ms, for example, the timer is due at 14:31:00.700 but is stored as 14:31:00. That
    // is 59.3 s away, which reads as 59.
    GameRun run(kStart + c.into);
    GlobalDataCenter& d = run.data();
    d.SetTimer("gift", 60);
    EXPECT_FALSE(run.store().hasUnsavedChanges());
    EXPECT_EQ(d.GetTimer("gift"), c.left);
    EXPECT_TRUE(d.HasTimer("gift"));
    run.clock->advance(59s);
    // After 59 s a timer that read 60 has 1 left and one that read 59 has 0. A timer counts as
    // running only above zero, so just the first is still there.
    EXPECT_EQ(d.GetTimer("gift"), c.left - 59);
    EXPECT_EQ(d.HasTimer("gift"), c.left == 60);
    // Now 61 s have passed, which is beyond the end in every case. The reading may be zero or
    // less, so callers should not expect exactly zero.
    run.clock->advance(2s);
    EXPECT_LE(d.GetTimer("gift"), 0);
    EXPECT_FALSE(d.HasTimer("gift"));
  }
}

TEST(GlobalDataCenter, TimerNeverSetOrUnreadableReadsZero) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  EXPECT_EQ(d.GetTimer("never"), 0);
  EXPECT_FALSE(d.HasTimer("never"));
  // Timers are kept under "timer_" and their name, so writing this key directly plants a text that
  // is not a date under the timer called scrambled.
  d.SetParam("timer_scrambled", "next Tuesday");
  EXPECT_EQ(d.GetTimer("scrambled"), 0);
  EXPECT_FALSE(d.HasTimer("scrambled"));
  // A timer stored as the general date and time, as written by the game.
  EXPECT_EQ(run.store().hasKey("timer_never"), false);
  d.SetTimer("daily", 3600);
  // The stored value is the moment the timer ends, not its length: 14:30 plus 3,600 s is 15:30.
  EXPECT_EQ(run.store().getText("timer_daily"), "12/22/2026 15:30:00");
}

TEST(GlobalDataCenter, DaysFromStartTurnsOneAtTheFirstMidnight) {
  const LocalTime firstDay = at(2026y / December / 22);
  // The zero terms bring all three sums to seconds, since a braced list needs elements of one
  // type.
  for (const auto startedAt : {0h + 0min + 1s, 12h + 0min + 0s, 23h + 59min + 59s}) {
    SCOPED_TRACE(startedAt.count());
    GameRun run(firstDay + startedAt);
    GlobalDataCenter& d = run.data();
    // This has to come before the clock is moved, because the first-start day is taken from the
    // clock at the first request.
    EXPECT_EQ(d.DaysFromStart(), 0);
    // The last microsecond of the first day still counts as day 0, however early or late in the
    // day the run began.
    run.clock->set(firstDay + 24h - 1us);
    EXPECT_EQ(d.DaysFromStart(), 0);
    run.clock->set(firstDay + 24h);
    // Calendar days count, not spans of 24 hours: the run that began at 23:59:59 reaches day 1
    // after a single second.
    EXPECT_EQ(d.DaysFromStart(), 1);
    run.clock->set(firstDay + 48h - 1s);
    EXPECT_EQ(d.DaysFromStart(), 1);
    run.clock->set(firstDay + 48h);
    EXPECT_EQ(d.DaysFromStart(), 2);
  }
}

TEST(GlobalDataCenter, FirstStartDayIsKeptByLaterRuns) {
  testing_support::TempDir dir;
  {
    // The inner block ends the first run before the second opens the same folder, as closing and
    // starting the game would.
    GameRun first(at(2026y / December / 22, 23h), dir.path());
    EXPECT_EQ(first.data().DaysFromStart(), 0);
  }
  GameRun later(at(2026y / December / 25, 8h), dir.path());
  // From 23:00 on the 22nd to 8:00 on the 25th is only 57 hours, but three midnights have passed,
  // so the answer is 3.
  EXPECT_EQ(later.data().DaysFromStart(), 3);
  EXPECT_EQ(later.store().getText("first_start_day"), "Tuesday, 22 December 2026");
}

TEST(GlobalDataCenter, UnreadableFirstStartDayStartsTheCountToday) {
  testing_support::TempDir dir;
  {
    GameRun setup(kStart, dir.path());
    // data() has just written a proper day here, and this replaces it with one in French that the
    // invariant culture cannot read.
    setup.data().SetParam("first_start_day", "Mardi 22 décembre");
  }
  GameRun run(at(2027y / January / 9, 10h), dir.path());
  // Eighteen days lie between the two runs, yet the count is 0: the unreadable day is replaced by
  // today's date, which is stored in the proper form.
  EXPECT_EQ(run.data().DaysFromStart(), 0);
  EXPECT_EQ(run.store().getText("first_start_day"), "Saturday, 09 January 2027");
}

TEST(GlobalDataCenter, SpendCoinsTakesOnlyWhatTheBalanceHolds) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  // The price may equal the balance, so all 100 starting coins can be spent and exactly 0 is left.
  EXPECT_TRUE(d.SpendCoins(100));
  EXPECT_EQ(d.coins(), 0);
  EXPECT_EQ(run.store().getInt("num_coins"), 0);
  const auto saves = run.store().saveCount();
  // A refused purchase changes nothing and saves nothing, so callers have to check the answer
  // before handing anything over.
  EXPECT_FALSE(d.SpendCoins(1));
  EXPECT_EQ(d.coins(), 0);
  EXPECT_EQ(run.store().saveCount(), saves);
}

TEST(GlobalDataCenter, ParamIncIntAddsToTheStoredValueAndSaves) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  // An absent key counts as 0, so the first call gives 3 and the second 6; what comes back is the
  // new total, not the old one.
  EXPECT_EQ(d.ParamIncInt("plays", 3), 3);
  EXPECT_EQ(d.ParamIncInt("plays", 3), 6);
  EXPECT_EQ(run.store().getInt("plays"), 6);
  EXPECT_FALSE(run.store().hasUnsavedChanges());
}

TEST(GlobalDataCenter, TemporaryValuesReadTheirDefaultsWhenAbsentOrEmptyAndAreNeverStored) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  EXPECT_EQ(d.GetTempVarInt("absent", 7), 7);
  EXPECT_FALSE(d.GetTempVar("absent").has_value());
  // An empty value still counts as present, so HasTempVar says yes while the typed getters fall
  // back to the caller's default.
  d.SetTempVar("nothing", std::any{});
  EXPECT_TRUE(d.HasTempVar("nothing"));
  EXPECT_EQ(d.GetTempVarInt("nothing", 7), 7);
  EXPECT_EQ(d.GetTempVarFloat("nothing", 0.5f), 0.5f);
  d.SetTempVar("count", 3);
  d.SetTempVar("ratio", 0.25f);
  d.SetTempVar("count", 4);  // replaces
  EXPECT_EQ(d.GetTempVarInt("count", 7), 4);
  EXPECT_EQ(d.GetTempVarFloat("ratio", 1.0f), 0.25f);
  d.SetTempVar("object", std::string("any object"));
  EXPECT_EQ(std::any_cast<std::string>(d.GetTempVar("object")), "any object");
  // Temporary and stored values are kept apart: the same name set as a temporary value does not
  // appear among the stored ones.
  EXPECT_FALSE(d.HasParam("count"));
  EXPECT_FALSE(run.store().hasUnsavedChanges());
}

TEST(GlobalDataCenter, RemoteGettersAnswerEmptyValuesWhateverTheDefault) {
  GameRun run;
  GlobalDataCenter& d = run.data();
  // Each default passed in differs from the empty value of its type, so an answer that merely
  // echoed the default would fail.
  EXPECT_EQ(d.GetRemoteInt("level_cap", 5), 0);
  EXPECT_EQ(d.GetRemoteFloat("speed", 2.5f), 0.0f);
  EXPECT_FALSE(d.GetRemoteBool("ads", true));
  EXPECT_EQ(d.GetRemoteStr("motd", "hello"), "");
}

TEST(GlobalDataCenter, RemoteSettingsCompletedMarksAnUpdateOnlyOnA200AndAlwaysWritesItsLine) {
  const struct {
    int response;
    bool fromServer;
    bool changed;
    bool updated;
    const char* line;
  } cases[] = {
      {404, false, false, false, "RemoteSettings COMPLETED ++ !! resp 404 Updt False fromServFalse"},
      {200, true, true, true, "RemoteSettings COMPLETED ++ !! resp 200 Updt True fromServTrue"},
      {200, true, false, true, "RemoteSettings COMPLETED ++ !! resp 200 Updt False fromServTrue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The hub has to be in the scene, since the line compared below is recorded through it.
    GameRunWithHub run;
    run.data().RemoteSettingsCompleted(c.fromServer, c.changed, c.response);
    // The third case reports no change and is still marked as updated, so `changed` affects only
    // the text of the line and not the mark.
    EXPECT_EQ(run.data().IsRemoteSettingsUpdated(), c.updated);
    EXPECT_EQ(run.lines, std::vector<std::string>{c.line});
  }
}

TEST(GlobalDataCenter, RemoteSettingsUpdatedMarksTheUpdateAndWritesTwoLines) {
  GameRunWithHub run;
  run.data().RemoteSettingsUpdated();
  EXPECT_TRUE(run.data().IsRemoteSettingsUpdated());
  EXPECT_EQ(run.lines, (std::vector<std::string>{"RemoteSettingsUpdated ++ !! --", ">>> 0"}));
}

TEST(GlobalDataCenter, ANewEngineStartsFromItsOwnStoreWithNoTemporaryValues) {
  GlobalDataCenter* first = nullptr;
  {
    GameRun run;
    // Only the address is kept for the comparison below; the instance outlives the engine of this
    // block.
    first = &run.data();
    run.data().setLevel(9);
    // This is the temporary value behind IsRemoteSettingsUpdated, so the second run would read as
    // updated if temporary values were carried over.
    run.data().SetTempVar("remote_settings_updated", 1);
  }
  GameRun run;
  EXPECT_EQ(&run.data(), first);  // one instance per process
  // Without a data dir the store lives in memory and goes with its engine, so level 9 is lost and
  // the default is read.
  EXPECT_EQ(run.data().level(), 1);
  EXPECT_FALSE(run.data().IsRemoteSettingsUpdated());
}

TEST(GlobalDataCenter, LevelAndBestScoreSurviveANewRunOnTheSameDataDir) {
  testing_support::TempDir dir;
  {
    GameRun run(kStart, dir.path());
    run.data().setLevel(4);
    run.data().setBestScores(57);
    run.data().SetParam("init_ads_delay", 0.1f);
  }
  GameRun run(kStart, dir.path());
  EXPECT_EQ(run.data().level(), 4);
  EXPECT_EQ(run.data().bestScores(), 57);
  // 0.1 has no exact binary form, so the exact comparison also checks that the file gives back the
  // very same float.
  EXPECT_EQ(run.data().GetParamFloat("init_ads_delay", 1.0f), 0.1f);
}

}  // namespace
