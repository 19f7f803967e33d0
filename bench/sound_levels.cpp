// Measures the game's sounds as a player hears them: every authored sound is played through the
// sound player and rendered by OpenAL Soft's loopback device at 48 kHz, master level included, and
// a table gives per sound its length, peak, loudness of its loudest 100 ms (K-weighted), the
// loudness lost on a small speaker (a 400 Hz high-pass) and its spectral centroid; then the peak of
// the busiest moment (a fast run of smashes over fire mode's loop, with bounces). With --png it
// also draws a spectrogram of every sound, one row each in the table's order.
//
//   sound_levels [--png FILE]     (build/bench/sound_levels)
#include "effects/AudioController.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/audio/LoudnessMeter.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "scene/SceneRefs.h"
#include "scene/SoundAuthor.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

/// Interleaved stereo at kRate.
using Stereo = std::vector<float>;

struct Rig {
  engine::Engine e;
  engine::OpenALAudioBackend* al = nullptr;
  SceneRefs refs;

  bool open() {
    auto backend = engine::OpenALAudioBackend::openLoopback(e.log(), kRate);
    if (!backend) {
      return false;
    }
    al = backend.get();
    e.addSystem(std::make_unique<engine::AudioSystem>(e.time(), std::move(backend)));
    SoundAuthor::build(e, refs);
    AudioController::MuteSFX(false);
    frame(nullptr);  // the player gathers its sounds
    return true;
  }

  /// One frame of the game, and its share of sound appended to `out` (when given).
  void frame(Stereo* out) {
    e.frame(kFrame);
    const int frames = static_cast<int>(std::lround(kFrame * kRate));
    Stereo chunk(static_cast<std::size_t>(frames) * 2);
    al->render(chunk.data(), frames);
    if (out != nullptr) {
      out->insert(out->end(), chunk.begin(), chunk.end());
    }
  }

  void seconds(double s, Stereo* out) {
    for (double t = 0.0; t < s - 1e-9; t += kFrame) {
      frame(out);
    }
  }
};

double peakOf(const Stereo& s) {
  double top = 0.0;
  for (float v : s) {
    top = std::max(top, std::abs(static_cast<double>(v)));
  }
  return top;
}

double dbfs(double amplitude) { return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -120.0; }

/// In-place radix-2 FFT; the size is a power of two.
void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; (j & bit) != 0; bit >>= 1) {
      j ^= bit;
    }
    j ^= bit;
    if (i < j) {
      std::swap(a[i], a[j]);
    }
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
    const std::complex<double> step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0, 0.0);
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

constexpr std::size_t kFft = 2048;
constexpr std::size_t kHop = 256;

/// Power spectra of the mono mix of `s`, one per hop, Hann-windowed; bin k is k * kRate / kFft Hz.
std::vector<std::vector<double>> spectra(const Stereo& s) {
  const std::size_t frames = s.size() / 2;
  std::vector<std::vector<double>> out;
  for (std::size_t at = 0; at + kFft <= frames + kFft / 2; at += kHop) {
    std::vector<std::complex<double>> buf(kFft);
    for (std::size_t i = 0; i < kFft; ++i) {
      const std::size_t f = at + i;
      const double x = f < frames ? 0.5 * (static_cast<double>(s[2 * f]) + static_cast<double>(s[2 * f + 1])) : 0.0;
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFft);
      buf[i] = x * w;
    }
    fft(buf);
    std::vector<double> p(kFft / 2);
    for (std::size_t k = 0; k < p.size(); ++k) {
      p[k] = std::norm(buf[k]);
    }
    out.push_back(std::move(p));
  }
  return out;
}

double binHz(std::size_t k) { return static_cast<double>(k) * kRate / static_cast<double>(kFft); }

/// Power-weighted mean frequency over the whole sound, Hz.
double centroid(const std::vector<std::vector<double>>& spectrum) {
  double weighted = 0.0;
  double total = 0.0;
  for (const auto& p : spectrum) {
    for (std::size_t k = 1; k < p.size(); ++k) {
      weighted += p[k] * binHz(k);
      total += p[k];
    }
  }
  return total > 0.0 ? weighted / total : 0.0;
}

struct Measured {
  std::string name;
  double length = 0.0;
  Stereo sound;
};

/// The bounce as heard: the "jump" and the figure's knock, which sound together.
Measured bounce() {
  Rig rig;
  Measured m{"bounce (jump + ball_brick)", 0.0, {}};
  if (rig.open()) {
    AudioController::Play("jump", 0.0f);
    AudioController::Play("ball_brick", 0.0f);
    rig.seconds(0.3, &m.sound);
    m.length = 0.18;
  }
  return m;
}

/// Plays one sound on a fresh rig and renders it whole (a loop for two of its lengths, then
/// stopped, with a little after).
Measured measure(const std::string& name) {
  Rig rig;
  Measured m{name, 0.0, {}};
  if (!rig.open()) {
    return m;
  }
  const engine::SceneObject* child = rig.refs.audio->object().find(name);
  const auto* source = child->getComponent<engine::AudioSource>();
  m.length = source->clip()->length();
  AudioController::Play(name, 0.0f);
  if (source->loop()) {
    rig.seconds(2.0 * m.length, &m.sound);
    AudioController::Stop(name);
    rig.seconds(0.2, &m.sound);
  } else {
    rig.seconds(m.length + 0.1, &m.sound);
  }
  return m;
}

/// The busiest moment of play: fire mode starting under a drive of a smash every third frame
/// (faster than the ball can manage) at a rising pitch, a bounce and a knock every 20 frames.
Stereo busiestMoment() {
  Rig rig;
  Stereo mix;
  if (!rig.open()) {
    return mix;
  }
  AudioController::Play("fire_start", 0.0f);
  AudioController::Play("fire_loop", 0.2f);
  float pitch = 1.0f;
  for (int f = 0; f < 150; ++f) {
    if (f % 3 == 0 && f < 120) {
      AudioController::PlayPitch("brick", pitch, 0.0f);
      pitch = std::min(2.0f, pitch + 0.04f);
    }
    if (f % 20 == 0) {
      AudioController::Play("jump", 0.0f);
      AudioController::Play("ball_brick", 0.0f);
    }
    rig.frame(&mix);
  }
  return mix;
}

/// A colour for `db` of power under the loudest: black (-90 dB), blue, red, yellow, white (0 dB).
void heat(double db, unsigned char* rgb) {
  const double t = std::clamp((db + 90.0) / 90.0, 0.0, 1.0);
  const double r = std::clamp(3.0 * t - 1.0, 0.0, 1.0);
  const double g = std::clamp(3.0 * t - 2.0, 0.0, 1.0);
  const double b = std::clamp(t < 0.33 ? 3.0 * t : 2.0 - 3.0 * t, 0.0, 1.0) + std::clamp(3.0 * t - 2.0, 0.0, 1.0);
  rgb[0] = static_cast<unsigned char>(255.0 * r);
  rgb[1] = static_cast<unsigned char>(255.0 * g);
  rgb[2] = static_cast<unsigned char>(255.0 * std::min(1.0, b));
}

/// One row per sound, each stretched to the image's width over the sound's own length (a loop's
/// two lengths and its stop), frequency up on a log scale from 40 Hz to 16 kHz; a grey line marks
/// 400 Hz, where a small speaker begins. Colours run from black (90 dB under the row's loudest
/// bin) through blue and red to yellow and white (the loudest), so that each row shows its own
/// timbre whatever its level.
bool drawSpectrograms(const std::vector<Measured>& sounds, const std::string& path) {
  constexpr int kWidth = 1040;
  constexpr int kRow = 160;
  constexpr int kGap = 6;
  const double loHz = 40.0;
  const double hiHz = 16000.0;
  const int height = static_cast<int>(sounds.size()) * (kRow + kGap);
  std::vector<unsigned char> image(static_cast<std::size_t>(kWidth * height) * 3, 40);
  for (std::size_t r = 0; r < sounds.size(); ++r) {
    const auto spectrum = spectra(sounds[r].sound);
    double loudest = 1e-30;
    for (const auto& p : spectrum) {
      loudest = std::max(loudest, *std::max_element(p.begin(), p.end()));
    }
    const int top = static_cast<int>(r) * (kRow + kGap);
    for (int x = 0; x < kWidth; ++x) {
      const auto column = static_cast<std::size_t>(static_cast<double>(x) / kWidth * static_cast<double>(spectrum.size()));
      for (int y = 0; y < kRow; ++y) {
        unsigned char* px = &image[(static_cast<std::size_t>(top + y) * kWidth + static_cast<std::size_t>(x)) * 3];
        const double hz = loHz * std::pow(hiHz / loHz, 1.0 - (y + 0.5) / kRow);
        const auto bin = static_cast<std::size_t>(std::lround(hz * kFft / kRate));
        if (column < spectrum.size()) {
          heat(10.0 * std::log10(spectrum[column][bin] / loudest + 1e-14), px);
        } else {
          px[0] = px[1] = px[2] = 0;
        }
      }
    }
    const int marker = static_cast<int>(kRow * (1.0 - std::log(400.0 / loHz) / std::log(hiHz / loHz)));
    for (int x = 0; x < kWidth; x += 4) {
      unsigned char* px = &image[(static_cast<std::size_t>(top + marker) * kWidth + static_cast<std::size_t>(x)) * 3];
      px[0] = px[1] = px[2] = 160;
    }
  }
  return stbi_write_png(path.c_str(), kWidth, height, 3, image.data(), kWidth * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: sound_levels [--png FILE]\n");
      return 2;
    }
  }
  std::vector<std::string> names;
  {
    Rig rig;
    if (!rig.open()) {
      std::fprintf(stderr, "sound_levels: OpenAL Soft's loopback device (ALC_SOFT_loopback) is required\n");
      return 1;
    }
    const engine::SceneObject& audio = rig.refs.audio->object();
    for (std::size_t i = 0; i < audio.childCount(); ++i) {
      names.push_back(audio.child(i)->name());
    }
  }
  std::vector<Measured> sounds;
  std::printf("| sound | length s | peak dBFS | loudest 100 ms LUFS | small-speaker loss dB | centroid Hz |\n");
  std::printf("| --- | ---: | ---: | ---: | ---: | ---: |\n");
  const auto row = [](const Measured& m) {
    std::printf("| %s | %.2f | %.1f | %.1f | %.1f | %.0f |\n", m.name.c_str(), m.length, dbfs(peakOf(m.sound)),
                engine::LoudnessMeter::loudest(m.sound, 2, kRate),
                engine::LoudnessMeter::smallSpeakerLoss(m.sound, 2, kRate), centroid(spectra(m.sound)));
  };
  for (const std::string& name : names) {
    sounds.push_back(measure(name));
    row(sounds.back());
  }
  row(bounce());
  const Stereo busy = busiestMoment();
  std::printf("\nbusiest moment (smashes every 3 frames over fire mode, bounces): peak %.1f dBFS, "
              "loudest 100 ms %.1f LUFS\n",
              dbfs(peakOf(busy)), engine::LoudnessMeter::loudest(busy, 2, kRate));
  if (!png.empty()) {
    if (!drawSpectrograms(sounds, png)) {
      std::fprintf(stderr, "sound_levels: could not write %s\n", png.c_str());
      return 1;
    }
    std::printf("spectrograms: %s\n", png.c_str());
  }
  return 0;
}
