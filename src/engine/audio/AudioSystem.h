// The engine's audio: the sound backend and the voices of the scene's sound sources, with starts
// after a delay. The audio clock is real time (Time::realtime()), as sound plays on while the game's
// time is scaled; in the headless run it equals game time.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;
class Time;

class AudioSystem final : public EngineSystem {
 public:
  using Voice = AudioBackend::Voice;

  AudioSystem(const Time& time, std::unique_ptr<AudioBackend> backend);

  /// The engine's audio system, added on first use: the headless backend in a headless run,
  /// otherwise the default sound device, or the headless backend (with one log line) when there
  /// is none.
  static AudioSystem& of(Engine& engine);

  AudioBackend& backend() { return *m_backend; }
  /// Gain of the whole mix, 0 to 1 (the listener's gain).
  void setMasterGain(float gain) { m_backend->setMasterGain(gain); }
  /// Seconds on the audio clock.
  double now() const;

  Voice createVoice() { return m_backend->createVoice(); }
  void destroyVoice(Voice v);
  /// Plays `clip` on `v` from its beginning, `delay` seconds from now (at once when <= 0).
  /// Replaces whatever `v` played or was about to play.
  void play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double delay);
  void stop(Voice v);
  void apply(Voice v, const VoiceSettings& s);
  /// Playing, or waiting for a delayed start.
  bool isPlaying(Voice v) const;

  /// Starts the delayed plays that are due.
  void lateFrame(Engine& engine) override;

 private:
  struct Pending {
    Voice voice = 0;
    AudioClipPtr clip;
    VoiceSettings settings;
    double due = 0.0;
  };
  void dropPending(Voice v);

  const Time& m_time;
  std::unique_ptr<AudioBackend> m_backend;
  std::vector<Pending> m_pending;
};

}  // namespace engine
