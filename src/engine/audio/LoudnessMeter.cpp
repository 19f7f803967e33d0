// K-weighting, the small-speaker high-pass and the loudest-window search.
#include "engine/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

namespace {

/// A second-order IIR section in direct form I.
struct Biquad {
  double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
  double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

  double process(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

/// The K-weighting's first stage: a +4 dB shelf above about 1.7 kHz (the head's effect), made for
/// any sample rate from its analogue prototype.
Biquad headShelf(int rate) {
  const double f0 = 1681.974450955533;
  const double gainDb = 3.999843853973347;
  const double q = 0.7071752369554196;
  const double k = std::tan(std::numbers::pi * f0 / rate);
  const double vh = std::pow(10.0, gainDb / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = (vh + vb * k / q + k * k) / a0;
  f.b1 = 2.0 * (k * k - vh) / a0;
  f.b2 = (vh - vb * k / q + k * k) / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

/// A second-order high-pass at `hz` with quality `q` (0.5003 for the K-weighting's low cut at
/// 38 Hz; 0.5412 and 1.3066 in a row make a fourth-order Butterworth).
Biquad highPass(int rate, double hz, double q) {
  const double k = std::tan(std::numbers::pi * hz / rate);
  const double a0 = 1.0 + k / q + k * k;
  Biquad f;
  f.b0 = 1.0 / a0;
  f.b1 = -2.0 / a0;
  f.b2 = 1.0 / a0;
  f.a1 = 2.0 * (k * k - 1.0) / a0;
  f.a2 = (1.0 - k / q + k * k) / a0;
  return f;
}

}  // namespace

double LoudnessMeter::loudest(std::span<const float> samples, int channels, int rate, double highPassHz,
                              double window) {
  if (channels <= 0 || rate <= 0) {
    return kSilence;
  }
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  // Power of each frame after weighting, the channels summed.
  std::vector<double> power(frames, 0.0);
  for (int c = 0; c < channels; ++c) {
    Biquad shelf = headShelf(rate);
    Biquad lowCut = highPass(rate, 38.13547087602444, 0.5003270373238773);
    // A fourth-order Butterworth (two sections), as steep as a small driver's roll-off.
    const double speakerHz = highPassHz > 0.0 ? highPassHz : 1.0;
    Biquad speaker1 = highPass(rate, speakerHz, 0.5411961001461970);
    Biquad speaker2 = highPass(rate, speakerHz, 1.3065629648763766);
    for (std::size_t i = 0; i < frames; ++i) {
      double x = static_cast<double>(samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]);
      if (highPassHz > 0.0) {
        x = speaker2.process(speaker1.process(x));
      }
      const double y = lowCut.process(shelf.process(x));
      power[i] += y * y;
    }
  }
  // The loudest window, sliding one frame at a time over a running sum.
  const auto span = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(window * rate)));
  double sum = 0.0;
  double top = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    sum += power[i];
    if (i >= span) {
      sum -= power[i - span];
    }
    top = std::max(top, sum);
  }
  const double meanSquare = top / static_cast<double>(span);
  return meanSquare > 0.0 ? std::max(kSilence, -0.691 + 10.0 * std::log10(meanSquare)) : kSilence;
}

double LoudnessMeter::smallSpeakerLoss(std::span<const float> samples, int channels, int rate) {
  return loudest(samples, channels, rate) - loudest(samples, channels, rate, kSmallSpeakerHz);
}

}  // namespace engine
