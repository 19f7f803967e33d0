// A sound source: a component that plays one clip with its volume, pitch and loop setting, at once
// or after a delay. A copy of the object copies the settings, not the playing state. Deactivating
// or destroying the object stops the sound, with a short fade. The source holds a voice of the
// audio system only while its sound plays.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace engine {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  /// The clip; one from a clip source is made now if it has not been yet.
  const AudioClipPtr& clip() const;
  /// Takes effect at the next play().
  void setClip(AudioClipPtr clip) {
    m_clip = std::move(clip);
    m_clipSource = nullptr;
  }
  /// A clip made when first needed (the first play() or clip()), by calling `source` once then:
  /// for clips that are costly to make and may be made ahead on another thread (AudioClipMaker).
  void setClipSource(std::function<AudioClipPtr()> source) {
    m_clip.reset();
    m_clipSource = std::move(source);
  }
  float volume() const { return m_settings.volume; }
  /// Gain 0..1; applies to a sound already playing too.
  void setVolume(float volume);
  float pitch() const { return m_settings.pitch; }
  /// Speed factor, 0 or more (negative values count as 0); applies to a sound already playing.
  void setPitch(float pitch);
  bool loop() const { return m_settings.loop; }
  void setLoop(bool loop);
  /// How many plays of this source's clip (copies included) may sound at once; a new one makes the
  /// oldest fade out. At least 1.
  int maxVoices() const { return m_maxVoices; }
  void setMaxVoices(int voices) { m_maxVoices = std::max(1, voices); }

  /// Plays the clip from its beginning now; a sound of this source still playing fades out.
  void play();
  /// Plays the clip from its beginning `seconds` from now (at once when <= 0).
  void playDelayed(float seconds);
  /// Fades the sound out; it reads as not playing from now on.
  void stop();
  /// Playing, or waiting to start after a delay.
  bool isPlaying() const;

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioSystem& audio();

  mutable AudioClipPtr m_clip;
  /// Gives m_clip on first need, then is dropped.
  mutable std::function<AudioClipPtr()> m_clipSource;
  VoiceSettings m_settings;
  int m_maxVoices = 4;
  AudioSystem* m_audio = nullptr;  ///< Set at the first play; the engine outlives its components.
  std::uint32_t m_voice = 0;       ///< The last play (AudioSystem::Voice); stale once it ended.
};

}  // namespace engine
