// The native side's ways back into the game (proxy calls, messages to named objects), the scripted
// ad side's answers, and the analytics client's records.
#include "engine/analytics/AnalyticsClient.h"
#include "engine/native/DesktopBridge.h"
#include "engine/core/Engine.h"
#include "engine/native/MessageReceiver.h"
#include "engine/native/ScriptedAdSide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// Records every call it receives.
class ProbeProxy final : public engine::NativeObject {
 public:
  std::string_view className() const override { return "probe.Callback"; }
  engine::NativeValue call(std::string_view method, const engine::NativeArgs& args) override {
    // The arguments are written as JSON, so their types and any leading null show in the record:
    // "onAdLoadWithPos[null,11]" has a number, while a text argument would be in quotes.
    calls.push_back(std::string(method) + engine::NativeBridge::traceArgs(args).dump());
    return {};
  }
  std::vector<std::string> calls;
};

// A component that also takes messages by name. It returns false for a method it does not know,
// which is what makes the sender log a warning.
class ProbeReceiver final : public engine::ComponentOf<ProbeReceiver>, public engine::MessageReceiver {
 public:
  bool onMessage(std::string_view method, std::string_view argument) override {
    if (method != "Known") {
      return false;
    }
    got.push_back(std::string(argument));
    return true;
  }
  std::vector<std::string> got;
};

class NativeSide : public ::testing::Test {
 protected:
  // The sinks keep "callback" trace events and Warn lines apart, so a test can tell a call that
  // was traced from one that also went astray.
  void SetUp() override {
    e.trace().setSink([this](std::string_view ev, const engine::Json& f) {
      if (ev == "callback") {
        callbacks.push_back(f);
      }
    });
    e.log().addSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Warn) {
        warnings.emplace_back(text);
      }
    });
    engine::NativeAdSettings s;
    s.shareClasses = {"app.Share"};
    // Share results are sent to the scene object of this name. It does not exist until a test
    // creates it.
    s.shareTarget = "Receiver";
    auto side = std::make_unique<engine::ScriptedAdSide>(e, s);
    // Kept for driving the script from the tests; the bridge owns the side from the next line on.
    scripted = side.get();
    bridge = &e.addSystem(std::make_unique<engine::DesktopBridge>(std::move(side)));
  }
  bool loaded(int id) {
    const auto v = bridge->currentActivity()->call("isLoadedAD", {std::int32_t{id}});
    return std::get<bool>(v);
  }

  engine::Engine e;
  engine::ScriptedAdSide* scripted = nullptr;
  engine::DesktopBridge* bridge = nullptr;
  std::vector<engine::Json> callbacks;
  std::vector<std::string> warnings;
};

TEST_F(NativeSide, PlacementsAnswerLoadedExactlyAsTheScriptLastSaid) {
  EXPECT_FALSE(loaded(21));
  scripted->setLoaded({11, 21});
  EXPECT_TRUE(loaded(11));
  EXPECT_TRUE(loaded(21));
  // Each call replaces the whole set and does not add to it, so 11 is no longer loaded.
  scripted->setLoaded({21});
  EXPECT_FALSE(loaded(11));
  EXPECT_TRUE(loaded(21));
  scripted->setLoaded({});
  EXPECT_FALSE(loaded(21));
}

// The script passes each argument as text, and the side turns it into what the method takes: a
// number for the reward calls, null and a number for onAdLoadWithPos, the text itself for
// onAdFail.
TEST_F(NativeSide, CallbacksReachTheProxyHandedOverWithTheirKindsOfArguments) {
  scripted->callback("onAdRewarded", "21");  // before "ADSDKInit": traced, nobody to tell
  auto proxy = std::make_shared<ProbeProxy>();
  bridge->currentActivity()->call("ADSDKInit", {engine::NativeObjectPtr(proxy)});
  EXPECT_TRUE(scripted->callback("onAdDontRewarded", "22"));
  EXPECT_TRUE(scripted->callback("onAdLoadWithPos", "11"));
  EXPECT_TRUE(scripted->callback("onAdFail", "no fill"));
  // Text that is not a number and a method name that is not known are both refused with false, and
  // neither reaches the proxy or the trace.
  EXPECT_FALSE(scripted->callback("onAdRewarded", "x"));
  EXPECT_FALSE(scripted->callback("onSomething", "1"));
  EXPECT_EQ(proxy->calls,
            (std::vector<std::string>{"onAdDontRewarded[22]", "onAdLoadWithPos[null,11]", "onAdFail[\"no fill\"]"}));
  // Four of the six calls are traced: the three the proxy received and the one made before it was
  // handed over.
  ASSERT_EQ(callbacks.size(), 4u);
  EXPECT_EQ(callbacks[0], (engine::Json{{"method", "onAdRewarded"}, {"args", {21}}}));
}

TEST_F(NativeSide, PostedCallbacksArriveInTheNextInputPhase) {
  auto proxy = std::make_shared<ProbeProxy>();
  // Posting only queues the call. The proxy hears nothing until a frame runs, so code that posts
  // must not count on the effect at once.
  engine::NativeBridge::post(e, proxy, "onAdRewarded", {std::int32_t{21}});
  EXPECT_TRUE(proxy->calls.empty());
  e.frame(1.0 / 60.0);
  EXPECT_EQ(proxy->calls, (std::vector<std::string>{"onAdRewarded[21]"}));
}

TEST_F(NativeSide, ShareResultsGoToTheNamedObjectAndStrayOnesAreSaid) {
  scripted->callback("ShareSuc", "");  // no such object yet
  auto& receiver = e.scene().create("Receiver").addComponent<ProbeReceiver>();
  // The object now exists, but its receiver returns false for "ShareSuc", which gives the second
  // warning; the first came from the missing object.
  scripted->callback("ShareSuc", "");  // no handler of that name
  engine::NativeBridge::sendMessage(e, "Receiver", "Known", "ctx");
  EXPECT_EQ(receiver.got, (std::vector<std::string>{"ctx"}));
  EXPECT_EQ(warnings.size(), 2u);
  // Messages are traced whether or not they are delivered: two stray ones and the "Known" one sent
  // directly.
  EXPECT_EQ(callbacks.size(), 3u);
  EXPECT_EQ(callbacks[2], (engine::Json{{"method", "Known"}, {"args", {"ctx"}}}));
}

TEST_F(NativeSide, OnlyTheConfiguredShareClassesExist) {
  EXPECT_NE(bridge->findClass("app.Share"), nullptr);
  EXPECT_EQ(bridge->findClass("app.Other"), nullptr);
  // This platform class is found though it is not among the configured share classes.
  EXPECT_NE(bridge->findClass("android.os.VibrationEffect"), nullptr);
}

// Without an activity both lookups answer null, so callers must test for it before making a call.
TEST(NativeSideWithoutActivity, HasNoActivityAndNoShareClasses) {
  auto bridge = engine::DesktopBridge::withoutActivity();
  EXPECT_EQ(bridge->currentActivity(), nullptr);
  EXPECT_EQ(bridge->findClass("app.Share"), nullptr);
}

TEST(AnalyticsClientRecords, EveryCallAsATraceLineWithParametersInTheOrderGiven) {
  engine::Engine e;
  std::vector<engine::Json> lines;
  e.trace().setSink([&](std::string_view ev, const engine::Json& f) {
    if (ev == "analytics") {
      lines.push_back(f);
    }
  });
  auto& client = engine::AnalyticsClient::of(e);
  // Asking again for the same engine gives the same client.
  EXPECT_EQ(&client, &engine::AnalyticsClient::of(e));
  client.start("0123456789abcdef01234567", "desktop");
  client.event("A");
  client.event("B", "label");
  // "z" is given before "a" on purpose, since a sorted container would swap them. The check below
  // compares the dumped text, where the order shows.
  client.event("C", engine::AnalyticsClient::Params{{"z", "1"}, {"a", "2"}});
  client.finishLevel("level3");
  ASSERT_EQ(lines.size(), 5u);
  // The record for start holds the call's name alone; neither of its two arguments is written to
  // the trace.
  EXPECT_EQ(lines[0], (engine::Json{{"call", "start"}}));
  EXPECT_EQ(lines[2], (engine::Json{{"call", "event"}, {"name", "B"}, {"label", "label"}}));
  EXPECT_EQ(lines[3]["params"].dump(), R"({"z":"1","a":"2"})");  // in the order given
  EXPECT_EQ(lines[4], (engine::Json{{"call", "finishLevel"}, {"name", "level3"}}));
}

}  // namespace
