// The column's meshes from ring sectors, cylinders and boxes: the cross-section styles of the
// shape catalogue, the finish platform and the pole.
#include "scene/ColumnMeshBuilder.h"

#include "engine/render/MeshFactory.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::MeshFactory;
using engine::MeshInstance;

/// Where a grooved part's cut runs and its half width, and where a terraced part steps down.
constexpr float kGroove = 0.75f;
constexpr float kGrooveHalfWidth = 0.025f;
constexpr float kTerraceStep = 0.72f;

/// A ring sector whose top face lies at `top` (left open between radii `openFrom` and `openTo`).
MeshInstance band(const std::string& name, float inner, float outer, float height, float top, float startDeg,
                  float sweepDeg, int segments, float bevel, float openFrom = 0.0f, float openTo = 0.0f) {
  MeshInstance m;
  m.mesh = engine::share(
      MeshFactory::ringSector(name, inner, outer, height, startDeg, sweepDeg, segments, bevel, openFrom, openTo));
  m.transform = glm::translate(engine::Mat4{1.0f}, engine::Vec3{0.0f, top - height * 0.5f, 0.0f});
  return m;
}

/// Combines `pieces`, placed in the figure, into one mesh about `pivot`.
engine::MeshPtr aboutPivot(std::vector<MeshInstance> pieces, const engine::Vec3& pivot, std::string name) {
  const engine::Mat4 shift = glm::translate(engine::Mat4{1.0f}, -pivot);
  for (MeshInstance& m : pieces) {
    m.transform = shift * m.transform;
  }
  return engine::combineMeshes(pieces, std::move(name));
}

}  // namespace

engine::Vec3 ColumnMeshBuilder::partPivot(const FigureShape& shape) {
  return {(shape.inner + shape.outer) * 0.5f, kPartTop - shape.height * 0.5f, 0.0f};
}

float ColumnMeshBuilder::sweepFor(const FigureShape& shape) {
  return 360.0f / static_cast<float>(std::max(shape.parts, 1)) - shape.gapDeg;
}

namespace {

/// The bands a part is made of, in the figure, in drawing order; with `cutTop`, the band whose top
/// is the part's own is cut in two along it at ColumnMeshBuilder::kTopCut.
std::vector<MeshInstance> partBands(const FigureShape& shape, bool cutTop) {
  using P = FigureShape::Profile;
  const float sweep = ColumnMeshBuilder::sweepFor(shape);
  const float start = -sweep * 0.5f;
  const int n = std::max(shape.segments, 1);
  const float top = ColumnMeshBuilder::kPartTop;
  const float h = shape.height;
  const float cut = cutTop ? ColumnMeshBuilder::kTopCut : 0.0f;
  std::vector<MeshInstance> pieces;
  switch (shape.profile) {
    case P::Slab:
      pieces.push_back(band("slab", shape.inner, shape.outer, h, top, start, sweep, n, shape.bevel, cut, cut));
      break;
    case P::Lipped:
      pieces.push_back(band("slab", shape.inner, shape.outer, h, top, start, sweep, n, shape.bevel, cut, cut));
      // Small and next to the pole: half the segments do.
      pieces.push_back(
          band("lip", shape.inner, shape.inner + 0.12f, 0.05f, top + 0.05f, start, sweep, std::max(n / 2, 2), 0.0f));
      break;
    case P::Grooved: {
      // Two bands with a narrow cut between them, between the pole and the ball's line, so the
      // ball lands on flat ground.
      const float groove = kGroove;
      const float half = kGrooveHalfWidth;
      pieces.push_back(band("inner", shape.inner, groove - half, h, top, start, sweep, n, 0.0f));
      pieces.push_back(band("outer", groove + half, shape.outer, h, top, start, sweep, n, shape.bevel, cut, cut));
      break;
    }
    case P::Terraced: {
      const float step = kTerraceStep;
      // The lower inner band is half hidden by the outer one: fewer segments do.
      pieces.push_back(band("inner", shape.inner, step, h * 0.75f, top - 0.035f, start, sweep, std::max(n - 2, 2), 0.0f));
      pieces.push_back(band("outer", step, shape.outer, h, top, start, sweep, n, shape.bevel, cut, cut));
      break;
    }
  }
  return pieces;
}

/// Where the pieces of `bands`, combined in order, end: each quad of a band's top that lies within
/// `radius` of the axis is a piece of its own (the top comes first in a band, its inner quads
/// first, two triangles each), and the rest of each band one more. The end caps stay with the
/// rest: tested on their own they left out 0.01 of a layer for a third of the test's cost.
std::vector<std::uint32_t> topPieceEnds(const std::vector<MeshInstance>& bands, float radius) {
  std::vector<std::uint32_t> ends;
  std::uint32_t base = 0;
  for (const MeshInstance& m : bands) {
    const engine::Mesh& mesh = *m.mesh;
    const auto within = [&](std::size_t t) {
      for (std::size_t k = t; k < t + 3; ++k) {
        const std::uint32_t v = mesh.indices[k];
        const engine::Vec3& p = mesh.positions[v];
        if (mesh.normals[v].y < 0.999f || std::hypot(p.x, p.z) > radius + 1e-4f) {
          return false;
        }
      }
      return true;
    };
    std::size_t t = 0;
    while (t + 6 <= mesh.indices.size() && within(t) && within(t + 3)) {
      t += 6;
      ends.push_back(base + static_cast<std::uint32_t>(t));
    }
    base += static_cast<std::uint32_t>(mesh.indices.size());
    ends.push_back(base);
  }
  return ends;
}

}  // namespace

engine::MeshPtr ColumnMeshBuilder::part(const FigureShape& shape) {
  return aboutPivot(partBands(shape, false), partPivot(shape), shape.name + " part");
}

engine::MeshRenderer::Pieced ColumnMeshBuilder::partPieced(const FigureShape& shape) {
  std::vector<MeshInstance> bands = partBands(shape, true);
  std::vector<std::uint32_t> ends = topPieceEnds(bands, shape.outer);
  return {aboutPivot(std::move(bands), partPivot(shape), shape.name + " part (pieces)"), std::move(ends)};
}

std::vector<engine::Vec3> ColumnMeshBuilder::partSolid(const FigureShape& shape) {
  using P = FigureShape::Profile;
  const float half = sweepFor(shape) * 0.5f * 3.14159265f / 180.0f;
  // The band of the part that stands its full height throughout: past the cut or the step.
  const float inner = shape.profile == P::Grooved    ? kGroove + kGrooveHalfWidth
                      : shape.profile == P::Terraced ? kTerraceStep
                                                     : shape.inner;
  // The bevel rounds the outer edges; every segment's chord runs between corners at the outer
  // radius, so the chord between the part's two outer corners lies inside them all.
  const float outer = shape.outer - std::max(shape.bevel, 0.0f);
  if (half <= 0.0f || half >= 1.5f || outer * std::cos(half) <= inner) {
    return {};
  }
  // Out to the outline the near and the far mesh share: each is a polygon with corners at the
  // ends of its segments (the near one's under the bevel), so at any angle the solid reaches the
  // nearer of the two, taken at every corner of either (a hair inside).
  const int nearSegments = std::max(shape.segments, 1);
  const int farSegments = farSegmentsFor(shape);
  const auto polygonRadius = [half](float angle, float radius, int segments) {
    const float step = 2.0f * half / static_cast<float>(segments);
    const int k = std::clamp(static_cast<int>(std::floor((angle + half) / step)), 0, segments - 1);
    const float middle = -half + (static_cast<float>(k) + 0.5f) * step;
    return radius * std::cos(step * 0.5f) / std::cos(angle - middle);
  };
  std::vector<float> angles;
  for (const int segments : {nearSegments, farSegments}) {
    for (int k = 0; k <= segments; ++k) {
      angles.push_back(-half + 2.0f * half * static_cast<float>(k) / static_cast<float>(segments));
    }
  }
  std::sort(angles.begin(), angles.end());
  angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return std::abs(a - b) < 1e-5f; }),
               angles.end());
  const engine::Vec3 pivot = partPivot(shape);
  std::vector<engine::Vec3> corners;
  for (const float y : {kPartTop - shape.height, kPartTop}) {
    for (const float side : {-1.0f, 1.0f}) {
      corners.push_back(engine::Vec3{inner, y, side * inner * std::tan(half)} - pivot);
    }
    for (const float a : angles) {
      const float r = std::min(polygonRadius(a, outer, nearSegments), polygonRadius(a, shape.outer, farSegments)) * 0.9999f;
      corners.push_back(engine::Vec3{r * std::cos(a), y, r * std::sin(a)} - pivot);
    }
  }
  return corners;
}

int ColumnMeshBuilder::farSegmentsFor(const FigureShape& shape) { return std::max(shape.segments / 2, 2); }

namespace {

/// The part as drawn from afar: one slab; with `cutTop`, its top cut like the near part's.
std::vector<MeshInstance> farBands(const FigureShape& shape, bool cutTop) {
  const float sweep = ColumnMeshBuilder::sweepFor(shape);
  const int n = ColumnMeshBuilder::farSegmentsFor(shape);
  const float cut = cutTop ? ColumnMeshBuilder::kTopCut : 0.0f;
  return {band("far slab", shape.inner, shape.outer, shape.height, ColumnMeshBuilder::kPartTop, -sweep * 0.5f, sweep, n,
               0.0f, cut, cut)};
}

}  // namespace

engine::MeshPtr ColumnMeshBuilder::partFar(const FigureShape& shape) {
  return aboutPivot(farBands(shape, false), partPivot(shape), shape.name + " part (far)");
}

engine::MeshRenderer::Pieced ColumnMeshBuilder::partFarPieced(const FigureShape& shape) {
  std::vector<MeshInstance> bands = farBands(shape, true);
  std::vector<std::uint32_t> ends = topPieceEnds(bands, shape.outer);
  return {aboutPivot(std::move(bands), partPivot(shape), shape.name + " part (far, pieces)"), std::move(ends)};
}

engine::MeshPtr ColumnMeshBuilder::partRim(const FigureShape& shape) {
  const float sweep = sweepFor(shape);
  const float inner = std::max(shape.inner, shape.outer - kShadowRim);
  std::vector<MeshInstance> rim{
      band("rim", inner, shape.outer, shape.height, kPartTop, -sweep * 0.5f, sweep, std::max(shape.segments, 1), 0.0f)};
  return aboutPivot(std::move(rim), partPivot(shape), shape.name + " rim");
}

engine::MeshPtr ColumnMeshBuilder::partHull(const FigureShape& shape) {
  const float sweep = sweepFor(shape);
  std::vector<MeshInstance> slab{band("hull", shape.inner, shape.outer, shape.height, kPartTop, -sweep * 0.5f, sweep, 3, 0.0f)};
  return aboutPivot(std::move(slab), partPivot(shape), shape.name + " hull");
}

engine::MeshPtr ColumnMeshBuilder::finishBody() {
  // The body's top face lies within the top piece's slab wherever the top piece reaches: every
  // line of sight to it there passes into the top piece first, so it is left open there and only
  // the narrow bands beside the top piece's edges are drawn.
  std::vector<MeshInstance> body{band("finish body", kFinishInner, kFinishOuter, kFinishHeight, kPartTop - kFinishTopSink,
                                      0.0f, 360.0f, kFinishSegments, 0.04f, kFinishTopInner, kFinishTopOuter)};
  return engine::combineMeshes(body, "finish body");
}

namespace {

/// The platform's top piece; with `cutTop`, its top face in two bands: the inner one lies under
/// the figure above until the ball comes down to the platform, the outer one shows beyond the
/// figures.
std::vector<MeshInstance> finishTopBands(bool cutTop) {
  using B = ColumnMeshBuilder;
  const float cut = cutTop ? B::kFinishTopBand : 0.0f;
  return {band("finish top", B::kFinishTopInner, B::kFinishTopOuter, B::kFinishTopHeight, B::kPartTop, 0.0f, 360.0f,
               B::kFinishSegments, 0.0f, cut, cut)};
}

}  // namespace

engine::MeshPtr ColumnMeshBuilder::finishTop() {
  return engine::combineMeshes(finishTopBands(false), "finish top");
}

engine::MeshRenderer::Pieced ColumnMeshBuilder::finishTopPieced() {
  std::vector<MeshInstance> bands = finishTopBands(true);
  std::vector<std::uint32_t> ends = topPieceEnds(bands, kFinishTopBand);
  return {engine::combineMeshes(bands, "finish top (pieces)"), std::move(ends)};
}

engine::MeshPtr ColumnMeshBuilder::finishRim() {
  std::vector<MeshInstance> rim{
      band("finish rim", kFinishOuter - 0.05f, kFinishOuter + 0.03f, 0.05f, kPartTop - 0.07f, 0.0f, 360.0f, kFinishSegments, 0.0f)};
  return engine::combineMeshes(rim, "finish rim");
}

engine::MeshPtr ColumnMeshBuilder::finishHull() {
  MeshInstance disc;
  disc.mesh = engine::share(MeshFactory::cylinder("finish hull", kFinishOuter, kFinishHeight, 16));
  disc.transform = glm::translate(engine::Mat4{1.0f}, engine::Vec3{0.0f, kPartTop - kFinishHeight * 0.5f, 0.0f});
  return engine::combineMeshes({disc}, "finish hull");
}

engine::MeshPtr ColumnMeshBuilder::burstPiece() {
  return engine::share(MeshFactory::box("burst piece", engine::Vec3{0.09f, 0.09f, 0.09f}));
}

engine::MeshPtr ColumnMeshBuilder::pole() {
  // Sixteen sides read as round under smooth shading; each further long edge down the screen
  // costs a software renderer as much as a large face.
  return engine::share(MeshFactory::cylinder("pole", kPoleRadius, 2.0f, kPoleSides));
}

float ColumnMeshBuilder::poleCoreRadius() {
  return kPoleRadius * std::cos(3.14159265f / static_cast<float>(kPoleSides));
}
