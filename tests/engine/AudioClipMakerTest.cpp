// Clips made ahead on the background worker: each recipe runs once whoever asks first, the clip
// reaches every copy of its sound source, and a clip source outlives its maker.
#include "engine/audio/AudioClipMaker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

/// A recipe that counts its runs and makes a ramp of `n` samples.
engine::AudioClipMaker::Recipe ramp(std::size_t n, std::atomic<int>& runs) {
  return [n, &runs] {
    ++runs;
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "ramp" + std::to_string(n);
    c->sampleRate = 1000;
    for (std::size_t i = 0; i < n; ++i) {
      c->samples.push_back(static_cast<float>(i) / static_cast<float>(n));
    }
    return engine::AudioClipPtr(c);
  };
}

TEST(AudioClipMaker, EachRecipeRunsOnceWhetherTheWorkerOrACallerComesFirst) {
  constexpr std::size_t kClips = 24;
  std::array<std::atomic<int>, kClips> runs{};
  std::vector<engine::AudioClipPtr> clips;
  {
    engine::AudioClipMaker maker;
    std::vector<engine::AudioClipMaker::ClipSource> sources;
    for (std::size_t i = 0; i < kClips; ++i) {
      sources.push_back(maker.add(ramp(1000 + i, runs[i])));
    }
    // Asked from the last to the first, so that callers and the worker meet somewhere in the queue.
    clips.resize(kClips);
    for (std::size_t i = kClips; i-- > 0;) {
      clips[i] = sources[i]();
      EXPECT_EQ(sources[i](), clips[i]) << "asked again, the same clip";
    }
  }
  for (std::size_t i = 0; i < kClips; ++i) {
    EXPECT_EQ(runs[i].load(), 1) << "clip " << i;
    ASSERT_NE(clips[i], nullptr);
    EXPECT_EQ(clips[i]->samples.size(), 1000 + i);
    EXPECT_FLOAT_EQ(clips[i]->samples[500], 500.0f / static_cast<float>(1000 + i));
  }
}

TEST(AudioClipMaker, AHeldWorkerStartsNoClipAndAReleasedOneMakesTheRest) {
  constexpr std::size_t kClips = 6;
  std::atomic<int> first{0};
  std::array<std::atomic<int>, kClips> runs{};
  std::vector<engine::AudioClipMaker::ClipSource> sources;
  {
    engine::AudioClipMaker maker;
    // The worker is awake and waiting once it has made a clip nobody asked for.
    maker.add(ramp(10, first));
    while (first.load() == 0) {
      std::this_thread::yield();
    }
    maker.hold();
    for (std::size_t i = 0; i < kClips; ++i) {
      sources.push_back(maker.add(ramp(200 + i, runs[i])));
    }
    // A play while the worker is held makes its own clip (a long one: time for the worker to
    // take the others, were it not held).
    std::atomic<int> own{0};
    const engine::AudioClipPtr asked = maker.add(ramp(400000, own))();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(own.load(), 1);
    // The maker goes with its worker still held.
  }
  for (std::size_t i = 0; i < kClips; ++i) {
    EXPECT_EQ(runs[i].load(), 0) << "clip " << i << " was started while the worker was held";
  }
  // Released, the worker makes its whole queue without anyone asking.
  engine::AudioClipMaker maker;
  maker.hold();
  std::array<std::atomic<int>, kClips> more{};
  for (std::size_t i = 0; i < kClips; ++i) {
    maker.add(ramp(300 + i, more[i]));
  }
  maker.release();
  for (std::size_t i = 0; i < kClips; ++i) {
    while (more[i].load() == 0) {
      std::this_thread::yield();
    }
    EXPECT_EQ(more[i].load(), 1) << "clip " << i;
  }
}

TEST(AudioClipMaker, ClipSourceStillGivesItsClipAfterTheMakerIsGone) {
  std::atomic<int> runs{0};
  engine::AudioClipMaker::ClipSource source;
  {
    engine::AudioClipMaker maker;
    source = maker.add(ramp(300, runs));
  }
  const engine::AudioClipPtr clip = source();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples.size(), 300u);
  EXPECT_EQ(runs.load(), 1);
}

TEST(AudioClipMaker, SoundSourceAndItsCopiesPlayTheOneClipMadeForThem) {
  engine::Engine e;
  std::atomic<int> runs{0};
  engine::SceneObject& obj = e.scene().create("Sound");
  auto& src = obj.addComponent<engine::AudioSource>();
  src.setClipSource(engine::AudioClipMaker::of(e).add(ramp(500, runs)));
  EXPECT_EQ(&engine::AudioClipMaker::of(e), e.system<engine::AudioClipMaker>()) << "one maker per engine";
  engine::SceneObject& copy = e.scene().instantiate(obj);
  auto* c = copy.getComponent<engine::AudioSource>();
  ASSERT_NE(c, nullptr);
  c->play();
  EXPECT_TRUE(c->isPlaying()) << "the copy plays its half-second clip";
  ASSERT_NE(src.clip(), nullptr);
  EXPECT_EQ(c->clip(), src.clip());
  EXPECT_DOUBLE_EQ(src.clip()->length(), 0.5);
  EXPECT_EQ(runs.load(), 1);
  // A clip set afterwards replaces the source.
  src.setClip(nullptr);
  EXPECT_EQ(src.clip(), nullptr);
}

}  // namespace
