// Synthesises the game's sound clips from our own recipes: tones, sweeps, filtered noise and
// envelopes, each normalised to a peak that leaves headroom for sounds that overlap.
#pragma once

#include "engine/audio/AudioClip.h"

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// Main frequency of "brick", Hz (D5); the game raises it with each smash.
  static constexpr float kBrickFrequency = 587.33f;

  /// A figure smashed: a bright, glassy pop on kBrickFrequency with a short crunch of noise.
  static engine::AudioClipPtr brick();
  /// The ball bouncing on a figure: a soft, woody knock.
  static engine::AudioClipPtr ballBrick();
  /// A bounce: a short upward sweep.
  static engine::AudioClipPtr jump();
  /// Fire mode begins: a rising whoosh under a rising buzz.
  static engine::AudioClipPtr fireStart();
  /// Fire mode lasts: a low, crackling roar that loops without a seam.
  static engine::AudioClipPtr fireLoop();
  /// The ball is destroyed: a falling minor figure.
  static engine::AudioClipPtr gameOver();
  /// The level is complete: a rising major arpeggio ringing into a chord.
  static engine::AudioClipPtr gameCompl();
};
