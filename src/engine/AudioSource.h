// A sound source: a component that plays one clip with its volume, pitch and loop setting, at once
// or after a delay. A copy of the object copies the settings, not the playing state. Deactivating
// or destroying the object stops the sound.
#pragma once

#include "engine/AudioBackend.h"
#include "engine/AudioClip.h"
#include "engine/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return m_clip; }
  /// Takes effect at the next play().
  void setClip(AudioClipPtr clip) { m_clip = std::move(clip); }
  float volume() const { return m_settings.volume; }
  /// Gain 0..1; applies to a sound already playing too.
  void setVolume(float volume);
  float pitch() const { return m_settings.pitch; }
  /// Speed factor, 0 or more (negative values count as 0); applies to a sound already playing.
  void setPitch(float pitch);
  bool loop() const { return m_settings.loop; }
  void setLoop(bool loop);

  /// Plays the clip from its beginning now, restarting it if it was playing.
  void play();
  /// Plays the clip from its beginning `seconds` from now (at once when <= 0).
  void playDelayed(float seconds);
  void stop();
  /// Playing, or waiting to start after a delay.
  bool isPlaying() const;

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  AudioSystem& audio();
  void release();

  AudioClipPtr m_clip;
  VoiceSettings m_settings;
  AudioSystem* m_audio = nullptr;    ///< Set with the voice; the engine outlives its components.
  AudioBackend::Voice m_voice = 0;   ///< Made at the first play.
};

}  // namespace engine
