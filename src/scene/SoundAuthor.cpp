// The sound player's objects, from the table of authored sounds.
#include "scene/SoundAuthor.h"

#include "effects/AudioController.h"
#include "engine/audio/AudioClipMaker.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "scene/SoundSynth.h"

namespace {

struct AuthoredSound {
  const char* name;
  engine::AudioClipPtr (*make)();
  float volume;
  float pitch;
  bool loop;
};

// Volumes balance the clips against each other: the frequent sounds (bounces, smashes) sit below
// the rare ones (fire, end of a level).
const AuthoredSound kSounds[] = {
    {"brick", &SoundSynth::brick, 0.85f, 1.0f, false},
    {"ball_brick", &SoundSynth::ballBrick, 0.7f, 1.0f, false},
    {"jump", &SoundSynth::jump, 0.6f, 1.0f, false},
    {"fire_start", &SoundSynth::fireStart, 0.9f, 1.0f, false},
    {"fire_loop", &SoundSynth::fireLoop, 0.8f, 1.0f, true},
    {"game_over", &SoundSynth::gameOver, 0.9f, 1.0f, false},
    {"game_compl", &SoundSynth::gameCompl, 0.9f, 1.0f, false},
};

}  // namespace

void SoundAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  // Open the sound device now rather than at the first sound, which would stall that frame.
  engine::AudioSystem::of(engine);
  // The clips are synthesised on a worker from now on, so that neither start-up nor a first play
  // waits for them.
  engine::AudioClipMaker& maker = engine::AudioClipMaker::of(engine);
  // Children first, then the player, so that it gathers every source before its first frame.
  engine::SceneObject& audio = scene.create("Audio");
  for (const AuthoredSound& sound : kSounds) {
    engine::SceneObject& child = scene.create(sound.name, &audio);
    auto& source = child.addComponent<engine::AudioSource>();
    source.setClipSource(maker.add(sound.make));
    source.setVolume(sound.volume);
    source.setPitch(sound.pitch);
    source.setLoop(sound.loop);
  }
  refs.audio = &audio.addComponent<AudioController>();
}
