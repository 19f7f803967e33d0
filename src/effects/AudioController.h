// The sound player: plays the game's sounds by name. Its object carries one child per sound, each
// with a sound source; the child's name is the sound's name. Overlapping and pitched requests play on
// copies of the child that free themselves after their delay plus 2 seconds.
//
// Names the game uses: "brick", "ball_brick", "jump", "fire_start", "fire_loop", "game_over",
// "game_compl". Every call writes a `sound` trace line with its result.
//
// The sounds and the switch belong to the one player of the running scene: without a player,
// every request fails (and is traced by no one) and the switch reads off.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class AudioController : public engine::ComponentOf<AudioController> {
 public:
  /// How long a copy outlives its delay, seconds; a longer clip is cut off.
  static constexpr float kCopyLifetime = 2.0f;

  /// Silences Play, PlayPitch and Stop (a muted Stop leaves a playing sound running).
  static void MuteSFX(bool mute);
  static bool IsMuted() { return _instance != nullptr && _instance->m_sfxMute; }
  /// Starts the sound `delay` seconds from now (at once when <= 0); a sound already playing is
  /// overlapped by a copy. True when the sound was started.
  static bool Play(std::string_view name, float delay);
  /// As Play, always on a copy whose pitch is its source's authored pitch times `pitch`.
  static bool PlayPitch(std::string_view name, float pitch, float delay);
  /// Stops the named source (not the copies made of it). True when the name is known and the
  /// player is not muted.
  static bool Stop(std::string_view name);

  static AudioController* Instance() { return _instance; }

 protected:
  void awake() override;
  /// Gathers the sound sources of the direct children, and takes the stored sound switch.
  void start() override;
  void onDestroy() override;

 private:
  /// A copy of the named source under this object, destroyed `delay` + kCopyLifetime from now.
  static engine::AudioSource* MakeCopy(engine::AudioSource& source, float delay);
  static engine::AudioSource* Find(std::string_view name);
  static void StartSource(engine::AudioSource& source, float delay);
  static void TraceCall(std::string_view op, std::string_view name, float pitch, float delay, bool ok);

  std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> m_clips;
  bool m_sfxMute = false;
  /// The player of the running scene, from its awake() to its onDestroy().
  static inline AudioController* _instance = nullptr;
};
