// The frame profile: spans and counts summed per name within a frame, handed out once, and
// nothing gathered while it is off.
#include "engine/core/FrameProfile.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameProfile;

TEST(FrameProfile, SumsEachNameWithinAFrameAndStartsTheNextEmpty) {
  FrameProfile profile;
  profile.setEnabled(true);
  profile.addMillis("physics", 1.5);
  profile.addCount("steps");
  profile.addMillis("draw", 2.0);
  profile.addMillis("physics", 0.25);
  profile.addCount("steps", 2.0);
  const engine::Json frame = profile.takeFrame();
  EXPECT_DOUBLE_EQ(frame["ms"]["physics"].get<double>(), 1.75);
  EXPECT_DOUBLE_EQ(frame["ms"]["draw"].get<double>(), 2.0);
  EXPECT_DOUBLE_EQ(frame["n"]["steps"].get<double>(), 3.0);
  // In the order first met, so every line of a log lists the phases alike.
  EXPECT_EQ(frame["ms"].begin().key(), "physics");
  const engine::Json next = profile.takeFrame();
  EXPECT_TRUE(next["ms"].empty());
  EXPECT_TRUE(next["n"].empty());
}

TEST(FrameProfile, ASpanTimesItsScopeOnlyWhileTheProfileIsOn) {
  FrameProfile profile;
  { FrameProfile::Span span(profile, "off"); }
  profile.addCount("off");
  profile.setEnabled(true);
  { FrameProfile::Span span(profile, "on"); }
  const engine::Json frame = profile.takeFrame();
  EXPECT_FALSE(frame["ms"].contains("off"));
  EXPECT_FALSE(frame["n"].contains("off"));
  ASSERT_TRUE(frame["ms"].contains("on"));
  EXPECT_GE(frame["ms"]["on"].get<double>(), 0.0);
}

}  // namespace
