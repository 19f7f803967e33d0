// The interface's icons, drawn by our own code into a square of a picture at any pixel size:
// sound (on and muted), vibration, share, star, trophy, award, ball, settings, play, restart and
// next. Each is drawn in one colour, so a control can show it light on dark or dark on light.
#pragma once

#include "engine/render/VectorPainter.h"

enum class Icon { None, Sound, SoundOff, Vibration, VibrationOff, Share, Star, Trophy, Award, Ball, Settings, Play, Restart, Next };

class IconPainter {
 public:
  /// Draws `icon` in `c` inside the square at `min` of side `size` pixels.
  static void paint(engine::VectorPainter& p, Icon icon, engine::Vec2 min, float size, engine::Color c);
};
