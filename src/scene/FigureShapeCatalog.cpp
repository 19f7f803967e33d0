// The authored figure shapes: part counts from 4 to 10, with a few cross-sections for variety.
#include "scene/FigureShapeCatalog.h"

const std::vector<FigureShape>& FigureShapeCatalog::all() {
  using P = FigureShape::Profile;
  static const std::vector<FigureShape> shapes = {
      //  name       parts inner  outer  height gap   bevel  profile      segments
      {"Octagon",    8,    0.42f, 1.50f, 0.12f, 1.5f, 0.02f, P::Slab,     3},
      {"Hexagon",    6,    0.42f, 1.52f, 0.13f, 3.0f, 0.00f, P::Lipped,   4},
      {"Decagon",    10,   0.42f, 1.45f, 0.11f, 2.5f, 0.00f, P::Slab,     3},
      {"Quartet",    4,    0.42f, 1.50f, 0.12f, 7.0f, 0.00f, P::Grooved,  5},
      {"Pentagon",   5,    0.42f, 1.55f, 0.12f, 5.0f, 0.00f, P::Terraced, 5},
      {"Heptagon",   7,    0.42f, 1.50f, 0.14f, 2.0f, 0.035f, P::Slab,    3},
      {"Nonagon",    9,    0.42f, 1.48f, 0.12f, 2.0f, 0.00f, P::Grooved,  2},
  };
  return shapes;
}
