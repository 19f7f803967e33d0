// The authored figure shapes: part counts from 4 to 10, with a few cross-sections for variety.
#include "scene/FigureShapeCatalog.h"

const std::vector<FigureShape>& FigureShapeCatalog::all() {
  using P = FigureShape::Profile;
  static const std::vector<FigureShape> shapes = {
      //  name         parts inner  outer  height gap   bevel  profile
      {"Octagon",      8,    0.42f, 1.60f, 0.14f, 1.5f, 0.02f, P::Slab},
      {"Hexagon",      6,    0.42f, 1.65f, 0.15f, 3.0f, 0.00f, P::Lipped},
      {"Decagon",      10,   0.42f, 1.55f, 0.12f, 2.5f, 0.00f, P::Slab},
      {"Quartet",      4,    0.42f, 1.60f, 0.14f, 7.0f, 0.00f, P::Grooved},
      {"Pentagon",     5,    0.42f, 1.70f, 0.14f, 5.0f, 0.00f, P::Terraced},
      {"Heptagon",     7,    0.42f, 1.62f, 0.16f, 2.0f, 0.04f, P::Slab},
      {"Nonagon",      9,    0.42f, 1.58f, 0.13f, 2.0f, 0.00f, P::Grooved},
  };
  return shapes;
}
