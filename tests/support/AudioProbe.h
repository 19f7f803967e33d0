// Test helpers for rendered sound: the loopback's left channel, its level and its main frequency.
#pragma once

#include "engine/audio/OpenALAudioBackend.h"

#include <cmath>
#include <vector>

namespace audio_probe {

/// Renders `seconds` of the loopback device and answers its left channel.
inline std::vector<float> renderLeft(engine::OpenALAudioBackend& al, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * al.sampleRate()));
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
  al.render(stereo.data(), frames);
  std::vector<float> left(static_cast<std::size_t>(frames));
  for (std::size_t i = 0; i < left.size(); ++i) {
    left[i] = stereo[2 * i];
  }
  return left;
}

inline double rms(const std::vector<float>& x) {
  double sum = 0.0;
  for (float v : x) {
    sum += static_cast<double>(v) * static_cast<double>(v);
  }
  return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

inline double peak(const std::vector<float>& x) {
  double top = 0.0;
  for (float v : x) {
    top = std::max(top, std::abs(static_cast<double>(v)));
  }
  return top;
}

/// The biggest change from one sample to the next: a click shows as a step larger than the
/// sound's own.
inline double largestStep(const std::vector<float>& x) {
  double top = 0.0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    top = std::max(top, std::abs(static_cast<double>(x[i]) - static_cast<double>(x[i - 1])));
  }
  return top;
}

/// Power of `x` at `hz` (Goertzel), after a Hann window.
inline double powerAt(const std::vector<double>& windowed, int rate, double hz) {
  const double k = 2.0 * std::cos(2.0 * 3.141592653589793 * hz / rate);
  double s1 = 0.0;
  double s2 = 0.0;
  for (double v : windowed) {
    const double s0 = v + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - k * s1 * s2;
}

inline std::vector<double> hann(const std::vector<float>& x) {
  const double n = static_cast<double>(x.size());
  std::vector<double> w(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    w[i] = static_cast<double>(x[i]) * (0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * static_cast<double>(i) / n));
  }
  return w;
}

/// The frequency with the most energy between lo and hi Hz, searched in 1 Hz steps.
inline double mainFrequency(const std::vector<float>& x, int rate, double lo, double hi) {
  const std::vector<double> w = hann(x);
  double best = -1.0;
  double bestHz = 0.0;
  for (double hz = lo; hz <= hi; hz += 1.0) {
    const double p = powerAt(w, rate, hz);
    if (p > best) {
      best = p;
      bestHz = hz;
    }
  }
  return bestHz;
}

}  // namespace audio_probe
