// The sound player's objects, from the table of authored sounds.
#include "scene/SoundAuthor.h"

#include "effects/AudioController.h"
#include "engine/audio/AudioClipMaker.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "scene/SoundSynth.h"

namespace {

// The balance is set by loudness. The one-shots sit within about 2 dB of each other: the smash on
// top, the end-of-level sounds just under it, and the bounce (the "jump" and the figure's knock,
// which sound together) a little under the smash as a pair. Fire mode's loop is a bed about 10 dB
// beneath them all.
const SoundAuthor::Sound kSounds[] = {
    // name         recipe                    LUFS    pitch  voices loop
    {"brick", &SoundSynth::brick, -12.0, 1.0f, 8, false},
    {"ball_brick", &SoundSynth::ballBrick, -15.2, 1.0f, 4, false},
    {"jump", &SoundSynth::jump, -15.2, 1.0f, 4, false},
    {"fire_start", &SoundSynth::fireStart, -13.1, 1.0f, 2, false},
    {"fire_loop", &SoundSynth::fireLoop, -23.0, 1.0f, 2, true},
    {"game_over", &SoundSynth::gameOver, -13.1, 1.0f, 2, false},
    {"game_compl", &SoundSynth::gameCompl, -13.1, 1.0f, 2, false},
};

}  // namespace

std::span<const SoundAuthor::Sound> SoundAuthor::sounds() { return kSounds; }

void SoundAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  // Open the sound device now rather than at the first sound, which would stall that frame.
  engine::AudioSystem::of(engine).setMasterGain(kMasterGain);
  // The clips are synthesised on a worker from now on, so that neither start-up nor a first play
  // waits for them.
  engine::AudioClipMaker& maker = engine::AudioClipMaker::of(engine);
  // Children first, then the player, so that it gathers every source before its first frame.
  engine::SceneObject& audio = scene.create("Audio");
  for (const Sound& sound : kSounds) {
    engine::SceneObject& child = scene.create(sound.name, &audio);
    auto& source = child.addComponent<engine::AudioSource>();
    source.setClipSource(maker.add([make = sound.make, loudness = sound.loudness] {
      return SoundSynth::atLoudness(make(), loudness);
    }));
    source.setPitch(sound.pitch);
    source.setMaxVoices(sound.voices);
    source.setLoop(sound.loop);
  }
  refs.audio = &audio.addComponent<AudioController>();
}
