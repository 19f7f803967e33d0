// The engine's audio: the sound backend and the voices of the scene's sound sources, with starts
// after a delay. The audio clock is real time (Time::realtime()), as sound plays on while the game's
// time is scaled; in the headless run it equals game time.
//
// Voices are held only while they sound: a voice is released when its clip has ended, so a source
// (or a copy of one) that outlives its clip holds nothing. At most `cap` voices of one clip sound at
// once, the oldest giving way to a new one (so a clip holds at most cap + 1 with the one fading
// out), and all clips together hold at most kMaxVoices. A sound stopped before its end, or giving
// way, fades out over kStopFade instead of being cut.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class Time;

class AudioSystem final : public EngineSystem {
 public:
  /// A play, as play() answers it; 0 is none. Ids are not reused, so one whose sound has ended or
  /// been stopped simply reads as not playing.
  using Voice = std::uint32_t;

  /// Voices held at once, all clips together: well under what any device offers (OpenAL Soft
  /// mixes 256), so that sounds never fail for want of a source.
  static constexpr int kMaxVoices = 32;
  /// Seconds over which a sound stopped before its end fades to silence, so that it does not click.
  static constexpr double kStopFade = 0.04;

  AudioSystem(const Time& time, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  /// The engine's audio system, added on first use: the headless backend in a headless run,
  /// otherwise the default sound device, or the headless backend (with one log line) when there
  /// is none.
  static AudioSystem& of(Engine& engine);

  AudioBackend& backend() { return *m_backend; }
  /// Seconds on the audio clock.
  double now() const;
  /// Gain of the whole mix, 0 to 1 (the listener's gain).
  void setMasterGain(float gain) { m_backend->setMasterGain(gain); }

  /// Plays `clip` from its beginning, `delay` seconds from now (at once when <= 0). When `cap`
  /// voices of this clip already sound (at least 1), the oldest of them fades out to make room.
  Voice play(const AudioClipPtr& clip, const VoiceSettings& s, double delay, int cap);
  /// Fades the sound out (or cancels a start still waiting for its delay); from now on it reads as
  /// not playing.
  void stop(Voice v);
  void apply(Voice v, const VoiceSettings& s);
  /// Playing, or waiting for a delayed start.
  bool isPlaying(Voice v) const;
  /// Backend voices held now: those sounding and those fading out.
  int heldVoices() const;

  /// Starts the delayed plays that are due, steps the fades and releases the voices whose sound
  /// has ended.
  void lateFrame(Engine& engine) override;
  /// Holds the sounds that play while the game is paused.
  void setPaused(Engine& engine, bool paused) override;

 private:
  enum class State { Waiting, Sounding, Fading, Done };
  struct Play {
    Voice id = 0;
    AudioClipPtr clip;
    VoiceSettings settings;
    int cap = 1;
    State state = State::Waiting;
    double due = 0.0;               ///< Audio-clock start time.
    AudioBackend::Voice voice = 0;  ///< The backend's voice while Sounding or Fading.
    double fadeFrom = 0.0;          ///< Audio-clock time the fade began.
    bool silent = false;            ///< Fading, and its gain has reached 0.
  };
  Play* find(Voice v);
  const Play* find(Voice v) const;
  /// Starts the waiting play `id` on a voice of its own.
  void start(Voice id, double now);
  void fade(Play& p, double now);
  void release(Play& p);
  /// Makes room for one more voice of `clip`: at `cap`, its oldest sounding voice fades out (and
  /// one already fading is let go); at kMaxVoices, the oldest fading voice is let go, else the
  /// oldest of all.
  void makeRoom(const AudioClip* clip, int cap, double now);

  const Time& m_time;
  std::unique_ptr<AudioBackend> m_backend;
  std::vector<Play> m_plays;  ///< In order of asking; the started ones in order of starting.
  Voice m_nextId = 1;
};

}  // namespace engine
