// The sound player: named sounds with a delay or a raised pitch. (Static operations the game
// flow calls; the player itself is being built.)
#pragma once

#include <string_view>

class AudioController {
 public:
  static void Play(std::string_view name, float delay) {
    (void)name;
    (void)delay;
  }
  static void PlayPitch(std::string_view name, float pitch, float delay) {
    (void)name;
    (void)pitch;
    (void)delay;
  }
  static void Stop(std::string_view name) { (void)name; }
};
