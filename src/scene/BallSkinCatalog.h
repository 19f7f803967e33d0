// The twelve ball skins as authored data: each one's shape, pattern, colours and finish.
#pragma once

#include "engine/Math.h"

#include <string>
#include <vector>

struct BallSkin {
  enum class Shape { Sphere, Gem, RoundedCube, Dimpled, Spiked, Ringed };
  enum class Pattern { Solid, Halves, Bands, Segments, Checker, Facets, Dots, Dice, Eye, Tips };

  std::string name;
  Shape shape = Shape::Sphere;
  Pattern pattern = Pattern::Solid;
  engine::Color base;                ///< The main colour.
  engine::Color accent;              ///< The pattern's second colour.
  engine::Color detail;              ///< A third colour (segments, pupil, ring).
  int count = 0;                     ///< Pattern repeats: bands, segments, dots, bumps.
  float shininess = 32.0f;           ///< Specular exponent of the skin's material.
  float glow = 0.0f;                 ///< Share of the skin's colour that it emits, 0..1.
};

class BallSkinCatalog {
 public:
  /// The skins in ball-id order (ball 0 is the first a new player has).
  static const std::vector<BallSkin>& all();
};
