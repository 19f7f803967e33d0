// The figure shapes as authored data: how many parts a ring has and how each part is formed.
#pragma once

#include <string>
#include <vector>

/// One ring of parts. Radii are world units from the column's axis; the ball's line runs between
/// them (see LevelAuthor::kBallLineRadius), at every scale the column's wave gives a figure. A
/// whole ring stays within kRingTriangleBudget triangles: about fifteen figures are in view, each
/// drawn twice (itself and its shadow), within the frame's budget for everything.
struct FigureShape {
  /// How a part's cross-section is formed.
  enum class Profile {
    Slab,     ///< One flat slab.
    Lipped,   ///< A slab with a raised lip along the pole.
    Grooved,  ///< Two bands with a shallow groove between them.
    Terraced, ///< An inner band over a lower, wider outer band.
  };

  std::string name;
  int parts = 8;            ///< 4..10.
  float inner = 0.42f;      ///< Inner radius.
  float outer = 1.6f;       ///< Outer radius.
  float height = 0.14f;     ///< Slab thickness.
  float gapDeg = 2.0f;      ///< Empty arc between neighbouring parts, degrees.
  float bevel = 0.0f;       ///< Chamfer on the outer edges (0: none).
  Profile profile = Profile::Slab;
  int segments = 3;         ///< Arc segments of one part: the ring's roundness and its triangles.
};

class FigureShapeCatalog {
 public:
  static constexpr int kRingTriangleBudget = 360;

  /// The shapes in catalogue order (level n takes shape n mod count).
  static const std::vector<FigureShape>& all();
};
