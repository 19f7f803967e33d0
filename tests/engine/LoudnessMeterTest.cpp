// The loudness meter against tones whose K-weighted loudness is known, and the small-speaker
// high-pass against tones below, at and above its corner.
#include "engine/audio/LoudnessMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

/// A sine that starts at its zero crossing and rises over 10 ms, so that its onset adds no click.
std::vector<float> tone(double hz, double amplitude, double seconds, int rate) {
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double rise = std::min(1.0, t / 0.01);
    s[i] = static_cast<float>(amplitude * rise * std::sin(2.0 * std::numbers::pi * hz * t));
  }
  return s;
}

TEST(LoudnessMeter, FullScaleSineNearOneKilohertzReadsMinusThreeLufsAtAnyRate) {
  for (int rate : {44100, 48000}) {
    EXPECT_NEAR(engine::LoudnessMeter::loudest(tone(997.0, 1.0, 1.0, rate), 1, rate), -3.01, 0.1) << rate;
    EXPECT_NEAR(engine::LoudnessMeter::loudest(tone(997.0, 0.1, 1.0, rate), 1, rate), -23.01, 0.1) << rate;
  }
}

TEST(LoudnessMeter, StereoSumsTheChannelsAndTheLoudestWindowWins) {
  const int rate = 48000;
  const std::vector<float> mono = tone(997.0, 0.5, 0.5, rate);
  std::vector<float> stereo;
  for (float v : mono) {
    stereo.push_back(v);
    stereo.push_back(v);
  }
  EXPECT_NEAR(engine::LoudnessMeter::loudest(stereo, 2, rate), engine::LoudnessMeter::loudest(mono, 1, rate) + 3.01,
              0.05);
  // A loud 0.1 s burst inside a second of quiet reads as the burst.
  std::vector<float> quiet = tone(997.0, 0.01, 1.0, rate);
  const std::vector<float> burst = tone(997.0, 0.5, 0.1, rate);
  std::copy(burst.begin(), burst.end(), quiet.begin() + rate / 2);
  EXPECT_NEAR(engine::LoudnessMeter::loudest(quiet, 1, rate), engine::LoudnessMeter::loudest(mono, 1, rate), 0.5);
  EXPECT_EQ(engine::LoudnessMeter::loudest(std::vector<float>(rate, 0.0f), 1, rate), engine::LoudnessMeter::kSilence);
}

TEST(LoudnessMeter, SmallSpeakerLosesTheBassAndKeepsTheTreble) {
  struct Case {
    double hz;
    double minLoss;
    double maxLoss;
  };
  // A fourth-order Butterworth: 3 dB at its corner, 24 dB an octave below it.
  const Case cases[] = {{100.0, 45.0, 52.0}, {200.0, 22.0, 26.0}, {400.0, 2.5, 3.5}, {2000.0, -0.05, 0.1}};
  for (const Case& c : cases) {
    const double loss = engine::LoudnessMeter::smallSpeakerLoss(tone(c.hz, 0.5, 1.0, 48000), 1, 48000);
    EXPECT_GE(loss, c.minLoss) << c.hz << " Hz";
    EXPECT_LE(loss, c.maxLoss) << c.hz << " Hz";
  }
}

}  // namespace
