// The twelve ball skins as authored data: each one's shape, pattern, colours and finish.
#pragma once

#include "engine/core/Math.h"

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
  float glossiness = 0.5f;           ///< Shine of the skin's material, 0 (matt) .. 1 (mirror-like).
};

class BallSkinCatalog {
 public:
  /// The skins in ball-id order (ball 0 is the first a new player has).
  static const std::vector<BallSkin>& all();
};
