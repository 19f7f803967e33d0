// Meshes of the column: a figure's first part (drawn and for its collider), the finish platform's
// pieces and the pole. All made here from the engine's primitive shapes.
#pragma once

#include "engine/core/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "scene/FigureShapeCatalog.h"

#include <cstdint>
#include <vector>

class ColumnMeshBuilder {
 public:
  /// Height of a part's top face below its figure's origin. The ball rests with its centre at
  /// the origin of the figure it bounces on (0.02 lower once it has smashed the one above), so
  /// with its radius of 0.12 its lowest point stays clear of the figure's top.
  static constexpr float kPartTop = -0.185f;

  /// Where the first part of `shape` sits in its figure: the middle of its slab, on the +x axis.
  /// A part turns and flies about this point once smashed, and goes the way its side of the
  /// column faces.
  static engine::Vec3 partPivot(const FigureShape& shape);
  /// The first part of `shape` about its pivot: centred on the figure's +x axis, its top face at
  /// kPartTop in the figure.
  static engine::MeshPtr part(const FigureShape& shape);
  /// The same part with its top cut in two bands along its own plane at kTopCut, in pieces (see
  /// engine::MeshRenderer::Pieced): each quad of its top, which the figure above hides but for a
  /// strip at the front and the slits, is a piece of its own, and the rest of each band one more.
  static engine::MeshRenderer::Pieced partPieced(const FigureShape& shape);
  /// Where a part's top face is cut in two along its own plane: the inner band lies under the
  /// figure above, the outer one shows at the front and through the slits.
  static constexpr float kTopCut = 1.0f;
  /// The part as drawn from afar: one slab over the same outline and pivot with half the
  /// segments and no bevel, lip, groove or step. Those small faces are lost in the distance,
  /// yet each edge costs a software renderer as much as a large face.
  static engine::MeshPtr partFar(const FigureShape& shape);
  /// The far part in pieces, as partPieced.
  static engine::MeshRenderer::Pieced partFarPieced(const FigureShape& shape);
  /// Camera distance (times the quality level's detail bias) from which a part is drawn with
  /// partFar: at the lowest quality, the figures from about the seventh below the ball.
  static constexpr float kFarPartDistance = 13.5f;
  /// Arc segments of a part drawn from afar.
  static int farSegmentsFor(const FigureShape& shape);
  /// The outer rim of the part, kShadowRim wide, over the same arc and pivot: what the part adds
  /// to its figure's flat shadow copy, which shows only past the figure's outer edge.
  static engine::MeshPtr partRim(const FigureShape& shape);
  static constexpr float kShadowRim = 0.25f;
  /// A coarse slab over the same part, about the same pivot, for its convex collider.
  static engine::MeshPtr partHull(const FigureShape& shape);
  /// The corners of a solid that the part (near and far) certainly fills, about its pivot: the
  /// trapezoid between the part's ends that reaches from its inner face to the chord across its
  /// outer corners, under its bevel, the part's full height. Only its full-height band counts.
  /// Empty when the part's arc is too wide for one.
  static std::vector<engine::Vec3> partSolid(const FigureShape& shape);
  /// The arc one part covers, degrees.
  static float sweepFor(const FigureShape& shape);

  /// Radii and thickness of the finish platform; its top face lies at kPartTop like a figure's.
  static constexpr float kFinishInner = 0.42f;
  static constexpr float kFinishOuter = 1.75f;
  static constexpr float kFinishHeight = 0.2f;
  /// The top piece: a thin ring over the body, between these radii, whose slab reaches down past
  /// the body's top face (which lies kFinishTopSink below kPartTop).
  static constexpr float kFinishTopInner = kFinishInner + 0.02f;
  static constexpr float kFinishTopOuter = kFinishOuter - 0.06f;
  static constexpr float kFinishTopHeight = 0.02f;
  static constexpr float kFinishTopSink = 0.015f;
  static_assert(kFinishTopSink < kFinishTopHeight, "the body's top face lies inside the top piece");
  /// Where the top piece's top face is cut in two bands, inside the figures' outer edge.
  static constexpr float kFinishTopBand = 1.3f;
  /// Segments around the platform's rings.
  static constexpr int kFinishSegments = 36;
  /// The platform's body (the part that wobbles), its top surface, and a disc for its collider.
  static engine::MeshPtr finishBody();
  static engine::MeshPtr finishTop();
  /// The top piece with its top cut at kFinishTopBand, each quad of the inner band a piece.
  static engine::MeshRenderer::Pieced finishTopPieced();
  static engine::MeshPtr finishHull();
  /// A bright rim around the platform's edge.
  static engine::MeshPtr finishRim();
  /// One piece of the finish burst.
  static engine::MeshPtr burstPiece();
  /// The pole: two units tall, centred on its origin, kPoleSides flat sides with their corners
  /// at kPoleRadius.
  static constexpr float kPoleRadius = 0.38f;
  static constexpr int kPoleSides = 16;
  static engine::MeshPtr pole();
  /// The round core the pole fills (its sides' midpoints lie on it), top to bottom.
  static float poleCoreRadius();
};
