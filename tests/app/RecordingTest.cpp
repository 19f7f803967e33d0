// Recordings: what the recorder writes reads back to the very same frames, a recording in the
// written format reads to its values, and a bad number is refused with its line.
#include "app/InputRecorder.h"
#include "app/Recording.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using app::RecordedFrame;
using app::Recording;
using T = engine::InputEvent::Type;

// Checks recordings in both directions: frames written by InputRecorder must load back equal, a
// literal text must parse to known values, and malformed numbers must be refused with file name
// and line. Only the round trip touches the disk, in a directory named after the running test.
// Durations and positions are compared for equality, with no tolerance.
engine::InputEvent event(T type, std::string name = {}, engine::Vec2 at = {0.5f, 0.5f}) {
  engine::InputEvent e;
  e.type = type;
  e.name = std::move(name);
  e.position = at;
  return e;
}

// Call this only from a running test: outside one, gtest's current_test_info is null.
std::filesystem::path scratch(const std::string& file) {
  const auto dir = std::filesystem::path(::testing::TempDir()) /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  return dir / file;
}

TEST(Recording, WhatTheRecorderWritesReadsBackToTheSameFrames) {
  // Values such as 0.0171234567891 and 0.3333333f would show any rounding in the written text. The
  // names include one with a space and one with a percent sign, and the last frame lasts zero
  // seconds and changes the size.
  const std::vector<RecordedFrame> frames{
      {1.0 / 60.0, 540, 960, {event(T::PointerDown, {}, {0.1f, 0.7f}), event(T::PointerMove, {}, {0.3333333f, 0.9f})}},
      {0.0171234567891, 540, 960, {event(T::KeyDown, "keypad enter"), event(T::PadDown, "a"), event(T::KeyUp, "50%")}},
      {0.0, 412, 915, {event(T::FocusLost), event(T::FocusGained), event(T::PointerUp, {}, {1.0f, 0.0f})}},
  };
  const auto path = scratch("round-trip.rec");
  {
    // The recorder lives only inside this block, so it is destroyed before the same path is loaded
    // below.
    app::InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.open(path.string(), 8812094, app::AdsMode::Scripted, true, error)) << error;
    rec.device("Linux desktop", "a machine", 2);
    for (const RecordedFrame& f : frames) {
      rec.frame(f);
    }
    // Asked after the last frame, so a failure during any of the writes above stops the test here
    // and not as a puzzling mismatch later.
    ASSERT_FALSE(rec.failed()) << rec.error();
  }
  std::string error;
  const auto r = Recording::load(path, error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->seed, 8812094u);
  EXPECT_EQ(r->ads, app::AdsMode::Scripted);
  EXPECT_TRUE(r->autoplay);
  EXPECT_EQ(r->deviceModel, "Linux desktop");
  EXPECT_EQ(r->deviceName, "a machine");
  EXPECT_EQ(r->quality, 2);
  // Must stop the test on a mismatch, since the loop below indexes both lists by the length of the
  // first.
  ASSERT_EQ(r->frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    const RecordedFrame& a = frames[i];
    const RecordedFrame& b = r->frames[i];
    EXPECT_EQ(a.duration, b.duration) << "the very same double";
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t k = 0; k < a.events.size(); ++k) {
      EXPECT_EQ(a.events[k].type, b.events[k].type);
      EXPECT_EQ(a.events[k].name, b.events[k].name);
      EXPECT_EQ(a.events[k].position, b.events[k].position);
    }
  }
  std::filesystem::remove_all(path.parent_path());
}

TEST(Recording, AWrittenRecordingReadsToItsValues) {
  std::string error;
  // Hexadecimal floats spell a binary value exactly, which is why equality works below: 0x1p-1 is
  // 0.5, 0x1p-6 is 1/64 or 0.015625, and 0x1.1111111111111p-6 is the double nearest 1/60. The
  // empty line between the frames adds nothing.
  const auto r = Recording::parse(
      "tumbleorb-recording 1 0.1.0\n"
      "seed 7\n"
      "ads none\n"
      "autoplay 0\n"
      "device-model Linux  desktop\n"
      "quality 0\n"
      "size 540 960\n"
      "down 0x1p-1 0x1.3d70a4p-1\n"
      "key space down\n"
      "frame 0x1.1111111111111p-6\n"
      "\n"
      "frame 0x1p-6\n",
      "old.rec", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->seed, 7u);
  EXPECT_EQ(r->ads, app::AdsMode::None);
  EXPECT_EQ(r->deviceModel, "Linux  desktop") << "the rest of the line, spaces and all";
  EXPECT_EQ(r->quality, 0);
  ASSERT_EQ(r->frames.size(), 2u);
  EXPECT_EQ(r->frames[0].duration, 0x1.1111111111111p-6);
  EXPECT_EQ(r->frames[0].events.size(), 2u);
  EXPECT_EQ(r->frames[0].events[0].position, (engine::Vec2{0.5f, 0x1.3d70a4p-1f}));
  EXPECT_EQ(r->frames[1].events.size(), 0u) << "each frame keeps only the events before it";
  EXPECT_EQ(r->frames[1].width, 540) << "the size holds until it changes";
}

TEST(Recording, ABadNumberIsRefusedWithItsLine) {
  // The cases cover zero, one past 65536, a fraction, a negative, trailing text and infinity.
  const struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"size 0 960", "old.rec:2: bad size"},
      {"size 540 65537", "old.rec:2: bad size"},
      {"size 540 9.5", "old.rec:2: bad size"},
      {"quality 17", "old.rec:2: bad quality"},
      {"quality -1", "old.rec:2: bad quality"},
      {"seed 12x", "old.rec:2: bad seed"},
      {"move 0x1p-1 inf", "old.rec:2: bad position"},
      {"frame -0x1p-6", "old.rec:2: bad frame duration"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Recording::parse(std::string("tumbleorb-recording 1 0.1.0\n") + c.line + "\n", "old.rec", error))
        << c.line;
    EXPECT_EQ(error, c.expected) << c.line;
  }
}

}  // namespace
