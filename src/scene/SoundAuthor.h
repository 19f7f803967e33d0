// Authors the sound player: one object with the AudioController and one child per named sound,
// each carrying a sound source with its synthesised clip, loudness, pitch, voice cap and loop
// setting, from one table where a new sound is one row.
#pragma once

#include "engine/audio/AudioClip.h"
#include "scene/SceneRefs.h"

#include <span>

namespace engine {
class Engine;
}

class SoundAuthor {
 public:
  /// One authored sound.
  struct Sound {
    const char* name;
    engine::AudioClipPtr (*make)();  ///< A SoundSynth recipe.
    /// Loudness of the clip's loudest 100 ms, LUFS (K-weighted, engine::LoudnessMeter) at full
    /// volume, before the master level: the synthesiser scales the recipe's clip to it.
    double loudness;
    float pitch;    ///< The source's own pitch factor.
    int voices;     ///< How many of it may sound at once; a new one takes the oldest one's place.
    bool loop;
  };

  /// Gain of the whole mix (0 to 1): set so that the busiest moment of play peaks near -3 dBFS.
  static constexpr float kMasterGain = 0.7f;

  /// The authored sounds, in the order of the player's children.
  static std::span<const Sound> sounds();

  static void build(engine::Engine& engine, SceneRefs& refs);
};
