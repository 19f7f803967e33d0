// The sound backend on OpenAL Soft: a device's output, or a loopback device that renders on demand
// (deterministic, no sound card needed) for tests and offline rendering.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class Log;

class OpenALAudioBackend final : public AudioBackend {
 public:
  /// The default output device, or nullptr (logged by the caller) when there is none.
  static std::unique_ptr<OpenALAudioBackend> openDevice(Log& log);
  /// A loopback device rendering stereo float frames at `sampleRate`; nullptr without
  /// ALC_SOFT_loopback.
  static std::unique_ptr<OpenALAudioBackend> openLoopback(Log& log, int sampleRate);

  ~OpenALAudioBackend() override;
  OpenALAudioBackend(const OpenALAudioBackend&) = delete;
  OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

  std::string_view name() const override { return m_loopback ? "openal-loopback" : "openal"; }
  Voice createVoice() override;
  void destroyVoice(Voice v) override;
  void play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double startTime, double now) override;
  void stop(Voice v) override;
  void apply(Voice v, const VoiceSettings& s, double now) override;
  bool isPlaying(Voice v, double now) const override;
  void setMasterGain(float gain) override;
  void setPaused(bool paused) override;

  /// Loopback only: mixes the next `frames` stereo frames (left, right, left, ...) into `out`,
  /// which must hold 2 * frames floats.
  void render(float* out, int frames);
  int sampleRate() const { return m_sampleRate; }

 private:
  struct Impl;
  explicit OpenALAudioBackend(std::unique_ptr<Impl> impl, bool loopback, int sampleRate);
  unsigned bufferFor(const AudioClipPtr& clip);
  void makeCurrent() const;

  std::unique_ptr<Impl> m_impl;
  bool m_loopback = false;
  int m_sampleRate = 0;
};

}  // namespace engine
