// Sound recipes. Every clip is made here, sample by sample; nothing is recorded or sampled.
#include "scene/SoundSynth.h"

#include "engine/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = SoundSynth::kSampleRate;

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }

/// A short linear rise that keeps a sound's onset from clicking, then an exponential decay.
double pluck(double t, double attack, double decayTau) {
  const double rise = t < attack ? t / attack : 1.0;
  return rise * std::exp(-std::max(0.0, t - attack) / decayTau);
}

/// Fades the last `seconds` to zero, so that a clip ends without a click.
void fadeTail(std::vector<float>& s, double seconds) {
  const std::size_t n = std::min(s.size(), samplesFor(seconds));
  for (std::size_t k = 0; k < n; ++k) {
    s[s.size() - 1 - k] *= static_cast<float>(static_cast<double>(k) / static_cast<double>(n));
  }
}

/// Deterministic white noise in -1..1 (xorshift32), so every build makes the same clips.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : m_state(seed != 0 ? seed : 1u) {}
  double next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t m_state;
};

/// One-pole low-pass filter with a cutoff that may change sample by sample.
class LowPass {
 public:
  double process(double x, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    m_y += a * (x - m_y);
    return m_y;
  }

 private:
  double m_y = 0.0;
};

/// A sine oscillator whose frequency may change sample by sample without jumps in phase.
class Oscillator {
 public:
  double next(double hz) {
    const double v = std::sin(m_phase);
    m_phase = std::fmod(m_phase + kTwoPi * hz / kRate, kTwoPi);
    return v;
  }

 private:
  double m_phase = 0.0;
};

/// Wraps the samples as a clip, at the level the recipe made them; atLoudness() sets its level.
engine::AudioClipPtr finish(std::string name, std::vector<float> s) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = SoundSynth::kSampleRate;
  clip->samples = std::move(s);
  return clip;
}

/// A bell-like note: partials at whole multiples of `hz` with their weights, ringing with `tau`.
void addNote(std::vector<float>& s, double at, double hz, double length, double tau, const std::vector<double>& partials,
             double gain) {
  const std::size_t begin = samplesFor(at);
  const std::size_t n = samplesFor(length);
  for (std::size_t i = 0; i < n && begin + i < s.size(); ++i) {
    const double t = timeOf(i);
    double v = 0.0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      const double k = static_cast<double>(p + 1);
      // Higher partials fade sooner, as struck metal does.
      v += partials[p] * std::sin(kTwoPi * hz * k * t) * std::exp(-t * (k - 1.0) * 3.0);
    }
    const double release = std::min(1.0, (length - t) / 0.03);
    s[begin + i] += static_cast<float>(gain * v * pluck(t, 0.004, tau) * std::max(0.0, release));
  }
}

}  // namespace

engine::AudioClipPtr SoundSynth::atLoudness(const engine::AudioClipPtr& clip, double lufs) {
  const double now = engine::LoudnessMeter::loudest(clip->samples, 1, clip->sampleRate);
  auto scaled = std::make_shared<engine::AudioClip>(*clip);
  if (now > engine::LoudnessMeter::kSilence) {
    const auto gain = static_cast<float>(std::pow(10.0, (lufs - now) / 20.0));
    for (float& x : scaled->samples) {
      x *= gain;
    }
  }
  return scaled;
}

engine::AudioClipPtr SoundSynth::brick() {
  std::vector<float> s(samplesFor(0.32));
  Noise noise(0x5EED01u);
  LowPass crunch;
  const double f = kBrickFrequency;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double tone = std::sin(kTwoPi * f * t) + 0.30 * std::sin(kTwoPi * 2.0 * f * t) * std::exp(-t * 18.0) +
                        0.12 * std::sin(kTwoPi * 3.0 * f * t) * std::exp(-t * 30.0);
    const double grit = crunch.process(noise.next(), 3500.0) * pluck(t, 0.001, 0.012);
    s[i] = static_cast<float>(tone * pluck(t, 0.002, 0.075) + 0.9 * grit);
  }
  fadeTail(s, 0.02);
  return finish("brick", std::move(s));
}

engine::AudioClipPtr SoundSynth::ballBrick() {
  // A struck block: its body at 196 Hz (felt on a large speaker) with the higher modes of a free
  // bar (2.76, 5.40 and 8.93 times the body) and a short click of contact, which carry the knock on
  // a small speaker that cannot play the body.
  std::vector<float> s(samplesFor(0.16));
  Oscillator body;
  Oscillator mode2;
  Oscillator mode3;
  Oscillator mode4;
  Noise noise(0x5EED02u);
  LowPass clickTop;
  LowPass clickBottom;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double hz = 196.0 * (1.0 - 0.12 * std::min(1.0, t / 0.1));  // sags like a struck block
    const double modes = 0.75 * mode2.next(hz * 2.76) * pluck(t, 0.001, 0.05) +
                         0.5 * mode3.next(hz * 5.40) * pluck(t, 0.001, 0.022) +
                         0.2 * mode4.next(hz * 8.93) * pluck(t, 0.0005, 0.012);
    // Band-passed noise, 1.5 to 5 kHz: the contact itself, over in a few milliseconds.
    const double n = noise.next();
    const double click = (clickTop.process(n, 5000.0) - clickBottom.process(n, 1500.0)) * pluck(t, 0.0005, 0.004);
    s[i] = static_cast<float>(0.7 * body.next(hz) * pluck(t, 0.003, 0.05) + modes + 0.35 * click);
  }
  fadeTail(s, 0.02);
  return finish("ball_brick", std::move(s));
}

engine::AudioClipPtr SoundSynth::jump() {
  std::vector<float> s(samplesFor(0.18));
  Oscillator osc;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double p = t / 0.18;
    const double hz = 360.0 + 260.0 * std::sqrt(p) + 6.0 * std::sin(kTwoPi * 22.0 * t);
    const double v = osc.next(hz);
    // A soft square-ish edge (some third harmonic) makes it springy rather than pure, and keeps it
    // on a small speaker.
    s[i] = static_cast<float>((v + 0.35 * v * v * v) * pluck(t, 0.008, 0.06));
  }
  fadeTail(s, 0.03);
  return finish("jump", std::move(s));
}

engine::AudioClipPtr SoundSynth::fireStart() {
  const double length = 0.65;
  std::vector<float> s(samplesFor(length));
  Noise noise(0x5EED03u);
  LowPass air;
  LowPass air2;
  Oscillator buzz;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double p = t / length;
    const double cutoff = 300.0 + 5200.0 * p * p;
    const double whoosh = air2.process(air.process(noise.next(), cutoff), cutoff);
    const double hz = 180.0 * std::pow(4.0, p);  // two octaves up
    const double b = buzz.next(hz);
    const double tone = b + 0.33 * (3.0 * b - 4.0 * b * b * b);  // with its third harmonic: a warm buzz
    const double swell = std::sin(std::min(1.0, t / 0.45) * kTwoPi / 4.0) * std::min(1.0, (length - t) / 0.2);
    s[i] = static_cast<float>((2.2 * whoosh + 0.35 * tone) * swell);
  }
  return finish("fire_start", std::move(s));
}

engine::AudioClipPtr SoundSynth::fireLoop() {
  // 1.2 s that loop seamlessly: the tones repeat a whole number of cycles in the loop, the
  // rumble's swell too, and the noise is cross-faded from one end into the other.
  const double length = 1.2;
  const std::size_t n = samplesFor(length);
  const std::size_t fade = samplesFor(0.15);
  std::vector<double> raw(n + fade);
  Noise noise(0x5EED04u);
  LowPass roar;
  LowPass crackleTone;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const double rumble = roar.process(noise.next(), 420.0);
    const double pop = noise.next();
    // Sparse crackles: rare loud noise samples, softened.
    const double crackle = crackleTone.process(std::abs(pop) > 0.995 ? pop * 6.0 : 0.0, 2500.0);
    raw[i] = 2.5 * rumble + crackle;
  }
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) {
    double v = raw[i];
    if (i < fade) {  // the tail beyond the loop blends into the head
      const double w = static_cast<double>(i) / static_cast<double>(fade);
      v = raw[i] * w + raw[n + i] * (1.0 - w);
    }
    const double t = timeOf(i);
    const double swell = 0.8 + 0.2 * std::sin(kTwoPi * t * 2.0 / length);
    const double drone = 0.25 * std::sin(kTwoPi * 55.0 * t) + 0.12 * std::sin(kTwoPi * 110.0 * t);
    s[i] = static_cast<float>((v + drone) * swell);
  }
  return finish("fire_loop", std::move(s));
}

engine::AudioClipPtr SoundSynth::gameOver() {
  std::vector<float> s(samplesFor(1.25));
  // Strong upper partials, so that the figure still reads on a speaker that drops the fundamentals.
  const std::vector<double> soft{1.0, 0.7, 0.45, 0.3, 0.18};
  // A4, F4, D4, then a low A3 that rings: a falling D minor.
  addNote(s, 0.00, 440.00, 0.35, 0.20, soft, 1.0);
  addNote(s, 0.20, 349.23, 0.35, 0.20, soft, 1.0);
  addNote(s, 0.40, 293.66, 0.35, 0.22, soft, 1.0);
  addNote(s, 0.62, 220.00, 0.63, 0.35, soft, 1.1);
  fadeTail(s, 0.05);
  return finish("game_over", std::move(s));
}

engine::AudioClipPtr SoundSynth::gameCompl() {
  std::vector<float> s(samplesFor(1.4));
  const std::vector<double> bell{1.0, 0.35, 0.12, 0.05};
  // C5, E5, G5, C6 in quick steps, then the triad again as a chord under the top note.
  const double notes[] = {523.25, 659.25, 783.99, 1046.50};
  for (int k = 0; k < 4; ++k) {
    addNote(s, 0.09 * k, notes[k], 0.6, 0.16, bell, 0.8);
  }
  for (int k = 0; k < 3; ++k) {
    addNote(s, 0.42, notes[k], 0.95, 0.4, bell, 0.45);
  }
  addNote(s, 0.42, notes[3], 0.95, 0.45, bell, 0.6);
  fadeTail(s, 0.08);
  return finish("game_compl", std::move(s));
}
