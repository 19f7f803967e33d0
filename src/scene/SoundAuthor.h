// Authors the sound player: one object with the AudioController and one child per named sound,
// each carrying a sound source with its synthesised clip, volume, pitch and loop setting.
#pragma once

#include "scene/SceneRefs.h"

namespace engine {
class Engine;
}

class SoundAuthor {
 public:
  static void build(engine::Engine& engine, SceneRefs& refs);
};
