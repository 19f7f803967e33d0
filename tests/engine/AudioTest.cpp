// The engine's audio: sound sources over the headless backend (playing state from each clip's
// length and pitch), delayed starts, and OpenAL Soft itself through its loopback device.
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "support/AudioProbe.h"
#include "support/CountingAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives engines by hand, one fixed step of 1/60 s at a time, so that every length is measured in
// engine time and not on a wall clock. The fixtures differ in what lies under their sources: the
// default backend, or one that counts the voices held. The loopback tests also render sound after
// each frame and judge the samples themselves. Since playing state is looked at between frames,
// measured times may be off by one step.
constexpr double kFrame = 1.0 / 60.0;

/// A 440 Hz tone of `seconds` at 48 kHz.
engine::AudioClipPtr toneClip(double seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "tone";
  c->sampleRate = 48000;
  c->samples.resize(static_cast<std::size_t>(seconds * 48000.0));
  for (std::size_t i = 0; i < c->samples.size(); ++i) {
    // The phase comes from the sample index in double, so no error builds up along the clip. A 0.5
    // s tone holds 220 whole cycles and joins without a jump when looped.
    c->samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 440.0 * static_cast<double>(i) / 48000.0));
  }
  return c;
}

engine::AudioClipPtr silentClip(double seconds) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = "test";
  // At 1000 Hz a sample is a millisecond: 0.1 s makes 100 samples. Silence will do, as the tests
  // using this clip look only at times and voices.
  c->sampleRate = 1000;
  c->samples.assign(static_cast<std::size_t>(seconds * 1000.0), 0.0f);
  return c;
}

class HeadlessAudio : public ::testing::Test {
 protected:
  // The order of these members matters: obj is made in the scene of e, and src on obj.
  engine::Engine e;
  engine::SceneObject& obj = e.scene().create("speaker");
  engine::AudioSource& src = obj.addComponent<engine::AudioSource>();

  /// Seconds of frames until the source stops playing (at most `limit`).
  double playTime(double limit = 5.0) {
    const double t0 = e.time().realtime();
    // The limit ends the wait for a source that never stops; the time returned is then too long
    // for the caller's check, which fails instead of hanging.
    while (src.isPlaying() && e.time().realtime() - t0 < limit) {
      e.frame(kFrame);
    }
    return e.time().realtime() - t0;
  }
};

TEST_F(HeadlessAudio, ClipPlaysForItsLengthDividedByPitch) {
  struct Case {
    double length;
    float pitch;
    double heard;
  };
  // The third case slows the clip: 0.3 s at pitch 0.5 is heard for 0.3 / 0.5 = 0.6 s.
  const Case cases[] = {{0.5, 1.0f, 0.5}, {0.5, 2.0f, 0.25}, {0.3, 0.5f, 0.6}};
  for (const Case& c : cases) {
    src.setClip(silentClip(c.length));
    src.setPitch(c.pitch);
    EXPECT_FALSE(src.isPlaying());
    src.play();
    EXPECT_TRUE(src.isPlaying()) << "playing from the call on";
    EXPECT_NEAR(playTime(), c.heard, kFrame + 1e-9) << c.length << " s at pitch " << c.pitch;
  }
  EXPECT_EQ(engine::AudioSystem::of(e).backend().name(), "headless");
}

TEST_F(HeadlessAudio, PitchChangedMidwayShortensTheRest) {
  src.setClip(silentClip(1.0));
  src.play();
  for (int i = 0; i < 30; ++i) {
    e.frame(kFrame);  // half a second heard at pitch 1
  }
  src.setPitch(2.0f);  // the other half takes a quarter second
  EXPECT_NEAR(playTime(), 0.25, kFrame + 1e-9);
}

TEST_F(HeadlessAudio, DelayedPlayCountsAsPlayingAndStartsLate) {
  src.setClip(silentClip(0.1));
  src.playDelayed(0.2f);
  EXPECT_TRUE(src.isPlaying()) << "a start waiting for its delay counts as playing";
  // 0.2 s of waiting and 0.1 s of clip: the wait is part of the time spent playing.
  EXPECT_NEAR(playTime(), 0.3, kFrame + 1e-9);
  // Zero and negative delays start at once.
  for (float d : {0.0f, -1.0f}) {
    src.playDelayed(d);
    EXPECT_NEAR(playTime(), 0.1, kFrame + 1e-9);
  }
}

TEST_F(HeadlessAudio, StopLoopAndDeactivation) {
  src.setClip(silentClip(0.1));
  src.setLoop(true);
  src.play();
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
  }
  EXPECT_TRUE(src.isPlaying()) << "a loop plays on past its length";
  src.stop();
  EXPECT_FALSE(src.isPlaying());
  // Looping is still on, so a start that outlived the stop at 0.5 s would still be sounding when
  // the 60 frames (1 s) are over.
  src.playDelayed(0.5f);
  src.stop();
  for (int i = 0; i < 60; ++i) {
    e.frame(kFrame);
  }
  EXPECT_FALSE(src.isPlaying()) << "stop cancels a delayed start";
  src.play();
  obj.setActive(false);
  EXPECT_FALSE(src.isPlaying()) << "an inactive object is silent";
}

TEST_F(HeadlessAudio, ZeroPitchHoldsTheVoiceStill) {
  src.setClip(silentClip(0.1));
  src.setPitch(0.0f);
  src.play();
  // Two seconds, twenty times the clip's length: at pitch 0 the position never moves, so the end
  // is never reached.
  for (int i = 0; i < 120; ++i) {
    e.frame(kFrame);
  }
  EXPECT_TRUE(src.isPlaying());
  src.setPitch(-3.0f);
  EXPECT_EQ(src.pitch(), 0.0f) << "negative pitches count as 0";
}

TEST_F(HeadlessAudio, CopyTakesTheSettingsButNotThePlayingState) {
  src.setClip(silentClip(1.0));
  src.setVolume(0.4f);
  src.setPitch(1.25f);
  src.setLoop(true);
  src.play();
  // Copied while the original sounds, which is what shows that playing state stays behind.
  engine::SceneObject& copy = e.scene().instantiate(obj);
  auto* c = copy.getComponent<engine::AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->clip(), src.clip());
  EXPECT_FLOAT_EQ(c->volume(), 0.4f);
  EXPECT_FLOAT_EQ(c->pitch(), 1.25f);
  EXPECT_TRUE(c->loop());
  c->play();
  src.stop();
  EXPECT_TRUE(c->isPlaying()) << "each source has its own voice";
}

/// Sources over a backend that counts the voices they hold.
class AudioVoices : public ::testing::Test {
 protected:
  // Added before any source is made, so that they all play over the counting backend.
  AudioVoices() { e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::make_unique<CountingAudioBackend>(voices))); }
  engine::AudioSource& source(const engine::AudioClipPtr& clip) {
    auto& s = e.scene().create("s").addComponent<engine::AudioSource>();
    s.setClip(clip);
    return s;
  }
  void seconds(double s) {
    // The small margin keeps rounding in the summed steps from adding a frame: 0.1 s is 6 frames,
    // even if six steps add up to slightly less than 0.1.
    for (double t = 0.0; t < s - 1e-9; t += kFrame) {
      e.frame(kFrame);
    }
  }

  // Declared before the engine and so destroyed after it: the backend inside the engine counts
  // into this for as long as it lives.
  CountingAudioBackend::Counts voices;
  engine::Engine e;
};

TEST_F(AudioVoices, ASourceHoldsAVoiceOnlyWhileItsClipSounds) {
  engine::AudioSource& s = source(silentClip(0.1));
  s.play();
  EXPECT_EQ(voices.held, 1);
  seconds(0.15);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(voices.held, 0) << "the clip ended: its voice is back, though the source lives on";
  s.playDelayed(0.5f);
  EXPECT_EQ(voices.held, 0) << "a start waiting for its delay holds nothing yet";
  EXPECT_TRUE(s.isPlaying());
  // The clip starts at 0.5 s and ends at 0.6 s, so 0.55 s falls in its middle and the next 0.1 s
  // goes past its end.
  seconds(0.55);
  EXPECT_EQ(voices.held, 1);
  seconds(0.1);
  EXPECT_EQ(voices.held, 0);
}

TEST_F(AudioVoices, ACappedClipGivesTheOldestVoiceToTheNewestPlay) {
  // One clip shared by all six sources, since the cap counts by clip. It lasts far longer than the
  // six frames of plays, so none ends by itself: play 3 puts out play 0, 4 puts out 1, and 5 puts
  // out 2.
  const engine::AudioClipPtr clip = silentClip(1.0);
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < 6; ++i) {
    sources.push_back(&source(clip));
    sources.back()->setMaxVoices(3);
    sources.back()->play();
    e.frame(kFrame);
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(sources[static_cast<std::size_t>(i)]->isPlaying(), i >= 3) << "play " << i;
  }
  seconds(engine::AudioSystem::kStopFade + 2 * kFrame);
  EXPECT_EQ(voices.held, 3) << "the three oldest faded out and were released";
  EXPECT_EQ(voices.most, 3 + 1) << "the cap, and one voice fading out";
  // Another clip has a cap of its own.
  engine::AudioSource& other = source(silentClip(1.0));
  other.play();
  EXPECT_TRUE(sources[5]->isPlaying());
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioVoices, AllClipsTogetherHoldAtMostTheTotal) {
  std::vector<engine::AudioSource*> sources;
  for (int i = 0; i < engine::AudioSystem::kMaxVoices + 8; ++i) {
    sources.push_back(&source(silentClip(1.0)));  // each its own clip, so no cap of a clip applies
    sources.back()->play();
  }
  // No frame runs between the plays, so a voice kept for its fade would show here as one above the
  // total. Unlike a clip's cap, the total leaves no room for that.
  EXPECT_EQ(voices.most, engine::AudioSystem::kMaxVoices);
  EXPECT_FALSE(sources.front()->isPlaying()) << "the oldest gave way";
  EXPECT_TRUE(sources.back()->isPlaying()) << "the newest always sounds";
}

TEST(AudioDevice, WindowedRunWithoutSoundDeviceGoesOnSilentlyWithOneLogLine) {
  engine::EngineConfig config;
  config.headless = false;
  engine::Engine e(config);
  std::vector<std::string> lines;
  // The sink must be in place before the first AudioSystem::of, which makes the system and may
  // log. The text is copied into a string, as the view need not outlast the call.
  e.log().addSink([&lines](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  engine::AudioSystem& audio = engine::AudioSystem::of(e);
  if (audio.backend().name() == "headless") {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device"), std::string::npos) << lines[0];
  }
  // Either way sounds play and end as their clips say.
  auto& src = e.scene().create("s").addComponent<engine::AudioSource>();
  src.setClip(silentClip(0.05));
  src.play();
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(&engine::AudioSystem::of(e), &audio) << "made once per engine";
}

TEST(OpenALLoopback, DelayedStartThroughTheAudioSystemStaysSilentUntilItsTime) {
  engine::Engine e;
  auto backend = engine::OpenALAudioBackend::openLoopback(e.log(), 48000);
  ASSERT_NE(backend, nullptr);
  // The system owns the backend after the move; this pointer stays good while the engine lives and
  // is needed for rendering.
  engine::OpenALAudioBackend* al = backend.get();
  e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::move(backend)));
  auto& src = e.scene().create("s").addComponent<engine::AudioSource>();
  src.setClip(toneClip(0.1));
  src.playDelayed(0.2f);
  std::vector<float> before;
  std::vector<float> after;
  for (int f = 0; f < 24; ++f) {  // 0.4 s
    e.frame(kFrame);
    // Rendering exactly one frame's length, 800 samples, keeps the device in step with the
    // engine's clock. The first 11 chunks end at 0.183 s, before the start at 0.2 s.
    std::vector<float> chunk = audio_probe::renderLeft(*al, kFrame);
    (f < 11 ? before : after).insert((f < 11 ? before : after).end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(audio_probe::rms(before), 0.0) << "nothing before 0.2 s";
  // The tone's own rms is about 0.35. It fills 0.1 s of the 0.217 s gathered, which brings that to
  // about 0.24 at full level.
  EXPECT_GT(audio_probe::rms(after), 0.1);
  EXPECT_NEAR(audio_probe::mainFrequency(after, al->sampleRate(), 200.0, 1000.0), 440.0, 440.0 * 0.01);
}

/// A source stopped one of three ways while its loop sounds, rendered through OpenAL Soft.
TEST(OpenALLoopback, ALoopStoppedBeforeItsEndFadesOutInsteadOfStoppingDead) {
  enum class How { Stop, Deactivate, Destroy };
  for (How how : {How::Stop, How::Deactivate, How::Destroy}) {
    SCOPED_TRACE(static_cast<int>(how));
    engine::Engine e;
    auto backend = engine::OpenALAudioBackend::openLoopback(e.log(), 48000);
    ASSERT_NE(backend, nullptr);
    engine::OpenALAudioBackend* al = backend.get();
    e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::move(backend)));
    auto& obj = e.scene().create("s");
    auto& src = obj.addComponent<engine::AudioSource>();
    src.setClip(toneClip(0.5));
    src.setLoop(true);
    src.play();
    std::vector<float> before;
    // 20 frames are 0.33 s, so the stop comes inside the 0.5 s tone, away from the loop's seam.
    for (int f = 0; f < 20; ++f) {
      e.frame(kFrame);
      const std::vector<float> chunk = audio_probe::renderLeft(*al, kFrame);
      before.insert(before.end(), chunk.begin(), chunk.end());
    }
    switch (how) {
      case How::Stop: src.stop(); break;
      case How::Deactivate: obj.setActive(false); break;
      // Both obj and src are gone after this, so the rest uses only the engine and the backend;
      // the fade has to outlast its source.
      case How::Destroy: e.scene().destroy(obj); break;
    }
    std::vector<float> after;
    for (int f = 0; f < 12; ++f) {
      e.frame(kFrame);
      const std::vector<float> chunk = audio_probe::renderLeft(*al, kFrame);
      after.insert(after.end(), chunk.begin(), chunk.end());
    }
    const std::size_t ms = 48;
    // At 48 samples a millisecond this is the first 10 ms, 480 samples; the late part runs from 80
    // ms to the end at 200 ms.
    const std::vector<float> first(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(10 * ms));
    const std::vector<float> late(after.begin() + static_cast<std::ptrdiff_t>(80 * ms), after.end());
    EXPECT_GT(audio_probe::rms(first), 0.3 * audio_probe::rms(before)) << "not cut dead";
    EXPECT_LT(audio_probe::peak(late), 1e-4) << "silent within 80 ms";
    // The tone's steepest step is about 0.5 × 2π × 440 / 48000 = 0.029 a sample. A smooth fade
    // only shrinks it, while a cut at a loud point would jump by several tenths.
    EXPECT_LE(audio_probe::largestStep(after), audio_probe::largestStep(before) * 1.01) << "no click on the way down";
  }
}

}  // namespace
