// Geometry of the ball: skin surfaces painted per triangle, a faceted gem, a ring, the broken
// ball's shell pieces and the splash mark. Plain mesh data; the renderer draws the vertex colours.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

#include <functional>
#include <string>
#include <vector>

class BallMeshBuilder {
 public:
  /// Unit direction from the ball's centre -> a point of the surface (radius about 1).
  using Shaper = std::function<engine::Vec3(const engine::Vec3& dir)>;
  /// Unit direction from the ball's centre -> the colour painted there.
  using Painter = std::function<engine::Color(const engine::Vec3& dir)>;

  /// One broken-ball piece: its mesh around its own centre, and where that centre sits in the ball.
  struct Piece {
    engine::Mesh mesh;
    engine::Vec3 centre{0.0f};
  };

  /// A latitude-longitude surface of `rings` x `segments` cells scaled to `radius`. Each triangle
  /// takes one colour, painted at its centre, so patterns keep crisp edges; normals stay smooth.
  /// Neighbouring triangles of one colour share their vertices.
  static engine::Mesh surface(std::string name, int rings, int segments, float radius, const Shaper& shape,
                              const Painter& paint);
  /// An icosahedron subdivided `subdivisions` times, flat shaded, each face painted at its centre.
  static engine::Mesh faceted(std::string name, int subdivisions, float radius, const Painter& paint);
  /// A flat ring about the y axis, tilted by `tiltDegrees` about x.
  static engine::Mesh torus(std::string name, float majorRadius, float minorRadius, float tiltDegrees,
                            const engine::Color& color);
  /// The sphere of `radius` cut into `slices` wedges around y times `stacks` bands; each piece is a
  /// shell patch closed towards the centre, so it reads as solid from any side.
  static std::vector<Piece> pieces(int slices, int stacks, float radius, const engine::Color& color);
  /// A splash in the x-z plane facing +y, about `radius` across: a lobed blot and a few drops.
  static engine::Mesh splash(std::string name, float radius, unsigned seed);

  /// Appends `add` to `into`, keeping both meshes' triangles.
  static void append(engine::Mesh& into, const engine::Mesh& add);

  // -- Shapes for surface().
  static engine::Vec3 sphere(const engine::Vec3& dir) { return dir; }
  /// A cube with rounded edges: |x|^p + |y|^p + |z|^p = 1 with p = `exponent` (2 is a sphere;
  /// larger is boxier), its faces at 0.8 so it looks about as large as a unit sphere.
  static Shaper roundedCube(float exponent);
  /// A sphere with `count` soft bumps (depth > 0) or dimples (depth < 0) spread evenly over it.
  static Shaper bumps(int count, float depth, float width);

  /// `count` directions spread evenly over the unit sphere (a Fibonacci lattice).
  static std::vector<engine::Vec3> spread(int count);
};
