// The synthesised sounds: each is short, clean at its ends and distinct from the others, and is
// brought to a loudness as a whole; "brick" follows its pitch through OpenAL Soft.
#include "effects/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LoudnessMeter.h"
#include "engine/core/Engine.h"
#include "scene/SoundAuthor.h"
#include "scene/SoundSynth.h"
#include "support/AudioProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Checks the synthesised clips in three ways: as raw samples, as the authored scene holds them,
// and as OpenAL Soft renders one of them. A table pairs each clip's name with the function that
// makes it and the longest it may last, and the tests that cover the whole set walk that table.
// Clips are made afresh through the table and measured with the loudness meter and the audio
// probe, so the numbers come from the samples themselves. Only the scene test needs an engine, and
// only the pitch test needs the loopback device.
struct Recipe {
  const char* name;
  engine::AudioClipPtr (*make)();
  double maxSeconds;
};

const Recipe kRecipes[] = {
    {"brick", &SoundSynth::brick, 0.4},           {"ball_brick", &SoundSynth::ballBrick, 0.25},
    {"jump", &SoundSynth::jump, 0.25},            {"fire_start", &SoundSynth::fireStart, 1.0},
    {"fire_loop", &SoundSynth::fireLoop, 2.0},    {"game_over", &SoundSynth::gameOver, 2.0},
    {"game_compl", &SoundSynth::gameCompl, 2.0},
};

TEST(SoundSynth, EveryClipIsShortAudibleAndEndsWithoutAClick) {
  for (const Recipe& r : kRecipes) {
    const engine::AudioClipPtr raw = r.make();
    const engine::AudioClipPtr clip = SoundSynth::atLoudness(raw, -14.0);
    SCOPED_TRACE(r.name);
    EXPECT_EQ(clip->name, r.name);
    EXPECT_EQ(clip->sampleRate, SoundSynth::kSampleRate);
    EXPECT_GT(clip->length(), 0.1);
    EXPECT_LE(clip->length(), r.maxSeconds);
    EXPECT_NEAR(engine::LoudnessMeter::loudest(clip->samples, 1, clip->sampleRate), -14.0, 0.05);
    // One gain for the whole clip changes peak and RMS by the same factor: at a gain of 0.5 both
    // ratios are 0.5. Limiting or clipping would lower the peak's ratio more than the RMS's and
    // part the two.
    EXPECT_NEAR(audio_probe::peak(clip->samples) / audio_probe::peak(raw->samples),
                audio_probe::rms(clip->samples) / audio_probe::rms(raw->samples), 1e-3)
        << "scaled as a whole, its shape kept";
    // The loop may start and end away from zero, because its end runs into its own start; the seam
    // test below covers that join instead.
    if (std::string(r.name) != "fire_loop") {
      EXPECT_LT(std::abs(clip->samples.front()), 0.05f);
      EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
    }
  }
}

TEST(SoundSynth, FireLoopJoinsItsEndToItsStartWithoutAJump) {
  const engine::AudioClipPtr loop = SoundSynth::fireLoop();
  const auto& s = loop->samples;
  // The step across the seam is no bigger than the clip's ordinary steps from sample to sample.
  double biggestStep = 0.0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    biggestStep = std::max(biggestStep, std::abs(static_cast<double>(s[i] - s[i - 1])));
  }
  EXPECT_LE(std::abs(static_cast<double>(s.front() - s.back())), biggestStep);
}

/// Energy of a clip in 24 bands, log-spaced from 60 Hz to 8 kHz, normalised to unit length.
std::vector<double> spectrumShape(const engine::AudioClip& clip) {
  // At most the first 8192 samples are compared, and a shorter clip is taken whole, so the
  // iterator never passes its end.
  std::vector<float> head(clip.samples.begin(),
                          clip.samples.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(clip.samples.size(), 8192)));
  const std::vector<double> w = audio_probe::hann(head);
  std::vector<double> bands;
  double norm = 0.0;
  for (int b = 0; b < 24; ++b) {
    // Each band's upper edge is about 1.226 times its lower one: band 0 runs from 60 to about 73.6
    // Hz, and band 12 starts near 693 Hz.
    const double lo = 60.0 * std::pow(8000.0 / 60.0, b / 24.0);
    const double hi = 60.0 * std::pow(8000.0 / 60.0, (b + 1) / 24.0);
    double e = 0.0;
    for (double hz = lo; hz < hi; hz += (hi - lo) / 6.0) {
      e += audio_probe::powerAt(w, clip.sampleRate, hz);
    }
    // The root is stored while the plain energy is summed, so dividing by the root of that sum
    // leaves a vector of length 1. Loudness drops out and only the shape is compared.
    bands.push_back(std::sqrt(e));
    norm += e;
  }
  for (double& v : bands) {
    v /= std::sqrt(norm);
  }
  return bands;
}

TEST(SoundSynth, TheSevenSoundsAreClearlyDifferent) {
  std::vector<std::vector<double>> shapes;
  for (const Recipe& r : kRecipes) {
    shapes.push_back(spectrumShape(*r.make()));
  }
  // Starting at a + 1 compares each pair once and never a clip with itself, which would give 1.
  for (std::size_t a = 0; a < shapes.size(); ++a) {
    for (std::size_t b = a + 1; b < shapes.size(); ++b) {
      double dot = 0.0;
      for (std::size_t k = 0; k < shapes[a].size(); ++k) {
        dot += shapes[a][k] * shapes[b][k];
      }
      // For unit vectors the dot product is the cosine between them: 1 means the same spectrum, 0
      // no band in common.
      EXPECT_LT(dot, 0.9) << kRecipes[a].name << " sounds like " << kRecipes[b].name;
    }
  }
}

TEST(SoundSynth, AuthoredSoundsPlayExactlyTheClipsTheSynthMakes) {
  engine::Engine e;
  SceneRefs refs;
  SoundAuthor::build(e, refs);
  ASSERT_NE(refs.audio, nullptr);
  const engine::SceneObject& audio = refs.audio->object();
  for (const Recipe& r : kRecipes) {
    const engine::SceneObject* child = audio.find(r.name);
    ASSERT_NE(child, nullptr) << r.name;
    const auto* source = child->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr) << r.name;
    ASSERT_NE(source->clip(), nullptr) << r.name;
    const auto authored = std::find_if(SoundAuthor::sounds().begin(), SoundAuthor::sounds().end(),
                                       [&r](const SoundAuthor::Sound& s) { return std::string(s.name) == r.name; });
    ASSERT_NE(authored, SoundAuthor::sounds().end()) << r.name;
    const engine::AudioClipPtr direct = SoundSynth::atLoudness(r.make(), authored->loudness);
    EXPECT_EQ(source->clip()->name, direct->name);
    EXPECT_EQ(source->clip()->sampleRate, direct->sampleRate) << r.name;
    // The comparison is exact, with no tolerance, so a synth that drew on unseeded randomness or
    // shared state would fail here.
    EXPECT_EQ(source->clip()->samples, direct->samples) << r.name << ": made on the worker, the same samples";
  }
}

TEST(SoundSynth, BrickAtPitch13RendersThroughOpenALAt13TimesItsMainFrequency) {
  engine::Log log;
  auto al = engine::OpenALAudioBackend::openLoopback(log, 48000);
  ASSERT_NE(al, nullptr) << "OpenAL Soft's loopback device (ALC_SOFT_loopback) is required";
  const engine::AudioClipPtr brick = SoundSynth::brick();
  // Each pitch gets its own voice, destroyed before the next, so the two measurements don't mix.
  // The checks inside are EXPECT because a gtest ASSERT can't be used in a function that returns a
  // value.
  auto measure = [&](float pitch) {
    const auto voice = al->createVoice();
    EXPECT_NE(voice, 0u);
    al->play(voice, brick, {1.0f, pitch, false}, 0.0, 0.0);
    const std::vector<float> out = audio_probe::renderLeft(*al, 0.2);
    al->destroyVoice(voice);
    EXPECT_GT(audio_probe::rms(out), 0.01) << "pitch " << pitch << " rendered silence";
    return audio_probe::mainFrequency(out, al->sampleRate(), 200.0, 2000.0);
  };
  const double base = measure(1.0f);
  const double raised = measure(1.3f);
  const double expected = static_cast<double>(SoundSynth::kBrickFrequency);
  EXPECT_NEAR(base, expected, expected * 0.03);
  // The ratio is taken against the measured base, so an offset common to both readings cancels. It
  // may lie between 1.261 and 1.339.
  EXPECT_NEAR(raised / base, 1.3, 1.3 * 0.03) << base << " Hz -> " << raised << " Hz";
}

}  // namespace
