// The authored ball skins.
#include "scene/BallSkinCatalog.h"

namespace {

using Shape = BallSkin::Shape;
using Pattern = BallSkin::Pattern;
using engine::Color;

constexpr Color rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

}  // namespace

// The list is built at the first call and lives until the program ends, so references to its
// entries stay valid, as the painters that capture a skin by reference need. An entry's position
// is its skin id, so reordering entries changes which skin an id means.
const std::vector<BallSkin>& BallSkinCatalog::all() {
  // Values follow the field order of BallSkin. The count must suit the mesh lattice: bands divide
  // its 24 rings (6 and 8 give 4 and 3 rings each), segments are a multiple of three colours, and
  // a checker count is even. A zero marks patterns that do not read it.
  static const std::vector<BallSkin> skins{
      {"Cherry", Shape::Sphere, Pattern::Solid, rgb(0.93f, 0.16f, 0.22f), rgb(1, 1, 1), rgb(1, 1, 1), 0, 0.50f},
      {"Duo", Shape::Sphere, Pattern::Halves, rgb(1.0f, 0.83f, 0.12f), rgb(0.16f, 0.36f, 0.95f), rgb(1, 1, 1), 0, 0.25f},
      {"Candy", Shape::Sphere, Pattern::Bands, rgb(1, 1, 1), rgb(0.95f, 0.2f, 0.45f), rgb(1, 1, 1), 6, 0.38f},
      {"Beach", Shape::Sphere, Pattern::Segments, rgb(0.96f, 0.25f, 0.2f), rgb(1.0f, 0.9f, 0.25f),
       rgb(0.2f, 0.55f, 0.95f), 6, 0.19f},
      {"Checker", Shape::Sphere, Pattern::Checker, rgb(0.1f, 0.1f, 0.12f), rgb(0.95f, 0.95f, 0.95f), rgb(1, 1, 1), 8, 0.31f},
      {"Crystal", Shape::Gem, Pattern::Facets, rgb(0.35f, 0.9f, 1.0f), rgb(0.1f, 0.45f, 0.85f), rgb(1, 1, 1), 0, 0.9f},
      {"Polka", Shape::Sphere, Pattern::Dots, rgb(1.0f, 0.55f, 0.75f), rgb(1, 1, 1), rgb(1, 1, 1), 14, 0.25f},
      {"Dice", Shape::RoundedCube, Pattern::Dice, rgb(0.97f, 0.97f, 0.94f), rgb(0.12f, 0.12f, 0.14f),
       rgb(0.85f, 0.1f, 0.15f), 0, 0.38f},
      {"Dimple", Shape::Dimpled, Pattern::Solid, rgb(0.92f, 0.95f, 0.9f), rgb(1, 1, 1), rgb(1, 1, 1), 72, 0.12f},
      {"Saturn", Shape::Ringed, Pattern::Bands, rgb(0.95f, 0.7f, 0.35f), rgb(0.75f, 0.45f, 0.25f),
       rgb(0.85f, 0.85f, 0.7f), 8, 0.12f},
      {"Eye", Shape::Sphere, Pattern::Eye, rgb(0.98f, 0.98f, 0.98f), rgb(0.2f, 0.7f, 0.35f), rgb(0.05f, 0.05f, 0.05f),
       0, 0.75f},
      {"Urchin", Shape::Spiked, Pattern::Tips, rgb(0.45f, 0.15f, 0.7f), rgb(1.0f, 0.85f, 0.3f), rgb(1, 1, 1), 18, 0.25f},
  };
  return skins;
}
