// The authored sounds as a player hears them, rendered through the sound player and OpenAL Soft's
// loopback device: each at its loudness target, the one-shots balanced against each other with the
// bounce just under the smash and fire mode's loop beneath, every sound still there on a small
// speaker, and the busiest moment of play near -3 dBFS without clipping.
#include "effects/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/audio/LoudnessMeter.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "scene/SoundAuthor.h"
#include "support/AudioProbe.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

/// The authored sounds on a loopback device; `heard` collects what was rendered, in stereo.
struct Listener {
  Listener() {
    auto backend = engine::OpenALAudioBackend::openLoopback(e.log(), kRate);
    if (backend == nullptr) {
      return;
    }
    al = backend.get();
    e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::move(backend)));
    SoundAuthor::build(e, refs);
    AudioController::MuteSFX(false);
    e.frame(kFrame);  // the player gathers its sounds
  }

  void frame() {
    e.frame(kFrame);
    const int frames = static_cast<int>(std::lround(kFrame * kRate));
    std::vector<float> chunk(static_cast<std::size_t>(frames) * 2);
    al->render(chunk.data(), frames);
    heard.insert(heard.end(), chunk.begin(), chunk.end());
  }
  void seconds(double s) {
    for (double t = 0.0; t < s - 1e-9; t += kFrame) {
      frame();
    }
  }
  double loudness() const { return engine::LoudnessMeter::loudest(heard, 2, kRate); }

  engine::Engine e;
  engine::OpenALAudioBackend* al = nullptr;
  SceneRefs refs;
  std::vector<float> heard;
};

class HeardSound : public ::testing::Test, public Listener {
 protected:
  void SetUp() override { ASSERT_NE(al, nullptr) << "OpenAL Soft's loopback device (ALC_SOFT_loopback) is required"; }
};

/// Loudness of each sound played alone through the player, and of the bounce's pair.
std::map<std::string, double> heardLoudness() {
  std::map<std::string, double> out;
  auto hear = [&out](const std::string& label, const std::vector<const char*>& names, double seconds) {
    Listener rig;
    ASSERT_NE(rig.al, nullptr) << "OpenAL Soft's loopback device (ALC_SOFT_loopback) is required";
    for (const char* n : names) {
      EXPECT_TRUE(AudioController::Play(n, 0.0f)) << n;
    }
    rig.seconds(seconds);
    out[label] = rig.loudness();
  };
  for (const SoundAuthor::Sound& s : SoundAuthor::sounds()) {
    hear(s.name, {s.name}, 1.5);
  }
  hear("bounce", {"jump", "ball_brick"}, 0.3);
  return out;
}

TEST_F(HeardSound, EveryClipIsMadeAtItsTargetLoudness) {
  const engine::SceneObject& audio = refs.audio->object();
  for (const SoundAuthor::Sound& s : SoundAuthor::sounds()) {
    const auto* source = audio.find(s.name)->getComponent<engine::AudioSource>();
    const engine::AudioClip& clip = *source->clip();
    EXPECT_NEAR(engine::LoudnessMeter::loudest(clip.samples, 1, clip.sampleRate), s.loudness, 0.1) << s.name;
    EXPECT_LT(audio_probe::peak(clip.samples), 0.9) << s.name << ": no sample near full scale";
  }
}

TEST(SoundBalance, OneShotsWithinTwoDecibelsBounceJustUnderTheSmashLoopBeneath) {
  const std::map<std::string, double> heard = heardLoudness();
  double sum = 0.0;
  int oneShots = 0;
  for (const SoundAuthor::Sound& s : SoundAuthor::sounds()) {
    if (!s.loop) {
      sum += heard.at(s.name);
      ++oneShots;
    }
  }
  const double mean = sum / oneShots;
  for (const SoundAuthor::Sound& s : SoundAuthor::sounds()) {
    const double l = heard.at(s.name);
    RecordProperty(s.name, std::to_string(l));
    if (s.loop) {
      EXPECT_LT(l, mean - 8.0) << s.name << " is a bed beneath the one-shots (" << mean << " LUFS)";
      EXPECT_GT(l, mean - 16.0) << s.name << " is still heard";
    } else {
      EXPECT_NEAR(l, mean, 2.0) << s.name;
    }
  }
  const double underSmash = heard.at("brick") - heard.at("bounce");
  EXPECT_GT(underSmash, 0.2) << "the bounce sits under the smash";
  EXPECT_LT(underSmash, 3.0) << "but only a little";
}

TEST(SoundBalance, EverySoundCarriesOnASmallSpeaker) {
  for (const SoundAuthor::Sound& s : SoundAuthor::sounds()) {
    Listener rig;
    ASSERT_NE(rig.al, nullptr) << "OpenAL Soft's loopback device (ALC_SOFT_loopback) is required";
    AudioController::Play(s.name, 0.0f);
    rig.seconds(1.5);
    EXPECT_LT(engine::LoudnessMeter::smallSpeakerLoss(rig.heard, 2, kRate), 3.0)
        << s.name << " loses too much through a " << engine::LoudnessMeter::kSmallSpeakerHz << " Hz high-pass";
  }
}

TEST_F(HeardSound, BusiestMomentPeaksNearMinusThreeDecibelsWithoutClipping) {
  // Fire mode starts under a drive of a smash every third frame (faster than the ball can manage),
  // each higher up to the pitch ceiling, with a bounce and a knock every 20 frames.
  AudioController::Play("fire_start", 0.0f);
  AudioController::Play("fire_loop", 0.2f);
  float pitch = 1.0f;
  for (int f = 0; f < 150; ++f) {
    if (f % 3 == 0 && f < 120) {
      EXPECT_TRUE(AudioController::PlayPitch("brick", pitch, 0.0f));
      pitch = std::min(2.0f, pitch + 0.04f);
    }
    if (f % 20 == 0) {
      AudioController::Play("jump", 0.0f);
      AudioController::Play("ball_brick", 0.0f);
    }
    frame();
  }
  const double peakDb = 20.0 * std::log10(audio_probe::peak(heard));
  RecordProperty("peak_dbfs", std::to_string(peakDb));
  EXPECT_LT(peakDb, -1.5) << "the mix leaves a little headroom";
  EXPECT_GT(peakDb, -4.5) << "the master level uses the headroom there is";
}

TEST_F(HeardSound, StoppedFireLoopFadesOutInsteadOfStoppingDead) {
  AudioController::Play("fire_loop", 0.2f);
  seconds(1.0);
  const std::vector<float> before = heard;
  heard.clear();
  AudioController::Stop("fire_loop");
  seconds(0.2);
  const std::size_t ms = 2 * kRate / 1000;  // interleaved stereo
  const std::vector<float> first(heard.begin(), heard.begin() + static_cast<std::ptrdiff_t>(10 * ms));
  const std::vector<float> late(heard.begin() + static_cast<std::ptrdiff_t>(80 * ms), heard.end());
  EXPECT_GT(audio_probe::rms(first), 0.3 * audio_probe::rms(before)) << "not cut dead";
  EXPECT_LT(audio_probe::peak(late), 1e-4) << "silent within 80 ms";
  EXPECT_LE(audio_probe::largestStep(heard), audio_probe::largestStep(before)) << "no click on the way down";
}

}  // namespace
