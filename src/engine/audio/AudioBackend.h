// What the audio system asks of a sound backend: voices that each play one clip at a time.
// Two backends exist: OpenAL Soft on a device, and a headless one that plays nothing but keeps the
// same playing state from each clip's length and pitch.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace engine {

/// How a voice plays its clip.
struct VoiceSettings {
  float volume = 1.0f;  ///< Gain, 0 to 1.
  float pitch = 1.0f;   ///< Playback speed factor, 0 or more; 2 is an octave up and twice as short.
  bool loop = false;
};

class AudioBackend {
 public:
  /// 0 is no voice.
  using Voice = std::uint32_t;

  virtual ~AudioBackend() = default;
  virtual std::string_view name() const = 0;

  /// A new, silent voice; 0 when the backend has none left.
  virtual Voice createVoice() = 0;
  virtual void destroyVoice(Voice v) = 0;
  /// Plays `clip` from its beginning as if started at `startTime` (audio-clock seconds, not after
  /// `now`): a start that comes late skips what would already have been heard.
  virtual void play(Voice v, const AudioClipPtr& clip, const VoiceSettings& s, double startTime, double now) = 0;
  virtual void stop(Voice v) = 0;
  /// Changes the volume, pitch or loop of a voice, playing or not, from `now` on.
  virtual void apply(Voice v, const VoiceSettings& s, double now) = 0;
  virtual bool isPlaying(Voice v, double now) const = 0;
  /// Gain of the whole output, 0 to 1, applied after every voice's own volume.
  virtual void setMasterGain(float gain) = 0;
  /// Holds every playing voice where it is (true), or lets them go on (false). The headless
  /// backend needs nothing: its voices follow the audio clock, which stands still meanwhile.
  virtual void setPaused(bool /*paused*/) {}
};

}  // namespace engine
