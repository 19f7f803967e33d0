// Synthesises the game's sound clips from our own recipes: tones, sweeps, filtered noise and
// envelopes. A recipe makes its clip at whatever level it comes out; atLoudness() brings it to the
// loudness its sound is authored at, so that sounds balance by how loud they are heard, not by
// their peaks.
#pragma once

#include "engine/audio/AudioClip.h"

class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;

  /// Main frequency of "brick", Hz (D5); the game raises it with each smash.
  static constexpr float kBrickFrequency = 587.33f;

  /// A copy of `clip` scaled so that its loudest 100 ms reads `lufs` on the K-weighted meter
  /// (engine::LoudnessMeter); a silent clip is left as it is.
  static engine::AudioClipPtr atLoudness(const engine::AudioClipPtr& clip, double lufs);

  /// A figure smashed: a bright, glassy pop on kBrickFrequency with a short crunch of noise.
  static engine::AudioClipPtr brick();
  /// The ball bouncing on a figure: a woody knock with a bright attack.
  static engine::AudioClipPtr ballBrick();
  /// A bounce: a short upward sweep.
  static engine::AudioClipPtr jump();
  /// Fire mode begins: a rising whoosh under a rising buzz.
  static engine::AudioClipPtr fireStart();
  /// Fire mode lasts: a low, crackling roar that loops without a seam.
  static engine::AudioClipPtr fireLoop();
  /// The ball is destroyed: a falling minor figure of bright, bell-like notes.
  static engine::AudioClipPtr gameOver();
  /// The level is complete: a rising major arpeggio ringing into a chord.
  static engine::AudioClipPtr gameCompl();
};
