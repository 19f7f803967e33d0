// The authored column data: shapes that play and fit the frame, palettes, sector lists.
#include "ball/FireBallProc.h"
#include "ball/PlayerMover.h"
#include "engine/core/Engine.h"
#include "flow/GameController.h"
#include "level/EnemyConfig.h"
#include "level/LevelController.h"
#include "scene/ColumnMeshBuilder.h"
#include "scene/FigureShapeCatalog.h"
#include "scene/LevelAuthor.h"
#include "scene/PaletteCatalog.h"
#include "scene/SceneAuthor.h"
#include "scene/SectorCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace {

constexpr float kBallRadius = 0.12f;  // the authored ball's
constexpr float kWaveLow = 0.9f;
constexpr float kWaveHigh = 1.1f;

TEST(ColumnAuthoring, ShapesAreVariedRingsOfFourToTenParts) {
  const auto& shapes = FigureShapeCatalog::all();
  std::set<std::tuple<int, int>> distinct;
  for (const FigureShape& s : shapes) {
    SCOPED_TRACE(s.name);
    EXPECT_GE(s.parts, 4);
    EXPECT_LE(s.parts, 10);
    distinct.insert({s.parts, static_cast<int>(s.profile)});
  }
  EXPECT_GE(distinct.size(), 5u);
}

TEST(ColumnAuthoring, EveryRingPassesUnderTheBallAtEveryScaleOfTheWave) {
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    SCOPED_TRACE(s.name);
    // The ball's box reaches 0.12 to either side of its line, its corners a little more.
    EXPECT_LT(s.inner * kWaveHigh, LevelAuthor::kBallLineRadius - 1.5f * kBallRadius);
    EXPECT_GT(s.outer * kWaveLow, LevelAuthor::kBallLineRadius + 1.5f * kBallRadius);
    EXPECT_GT(s.inner, ColumnMeshBuilder::kPoleRadius);
    // Resting on the figure, the ball's lowest point stays above the parts' tops.
    EXPECT_LT(ColumnMeshBuilder::kPartTop * kWaveLow, -kBallRadius - 0.02f);
    // Figures keep a gap between them.
    EXPECT_LT(s.height * kWaveHigh, 0.28f);
  }
}

TEST(ColumnAuthoring, EveryRingStaysWithinItsTriangleBudget) {
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    const std::size_t ring = ColumnMeshBuilder::part(s)->triangleCount() * static_cast<std::size_t>(s.parts);
    EXPECT_LE(ring, static_cast<std::size_t>(FigureShapeCatalog::kRingTriangleBudget)) << s.name;
    EXPECT_GE(ColumnMeshBuilder::partHull(s)->vertexCount(), 8u) << s.name;
  }
}

TEST(ColumnAuthoring, AFarPartCoversTheSameOutlineWithFewerTriangles) {
  const auto bounds = [](const engine::Mesh& m) {
    engine::Vec3 lo = m.positions.front();
    engine::Vec3 hi = lo;
    for (const engine::Vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return std::pair{lo, hi};
  };
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    SCOPED_TRACE(s.name);
    const engine::MeshPtr near = ColumnMeshBuilder::part(s);
    const engine::MeshPtr far = ColumnMeshBuilder::partFar(s);
    EXPECT_LT(far->triangleCount(), near->triangleCount());
    const auto [nearLo, nearHi] = bounds(*near);
    const auto [farLo, farHi] = bounds(*far);
    // Fewer segments cut the outer arc's chords a little deeper, and the small lip or step is
    // gone; the top face, ends and radii stay where they were, so the far ring neither opens
    // gaps nor shifts.
    const float top = ColumnMeshBuilder::kPartTop - ColumnMeshBuilder::partPivot(s).y;
    EXPECT_NEAR(farHi.y, top, 1e-4f) << "the top face";
    EXPECT_NEAR(farLo.y, nearLo.y, 0.01f) << "the bottom";
    EXPECT_NEAR(farHi.x, nearHi.x, 0.03f) << "the outer edge";
    EXPECT_NEAR(farLo.z, nearLo.z, 0.03f) << "one end";
    EXPECT_NEAR(farHi.z, nearHi.z, 0.03f) << "the other end";
  }
}

/// Whether `p` lies inside the closed mesh `m`: a ray from it crosses the surface an odd number
/// of times.
bool inside(const engine::Mesh& m, const engine::Vec3& p) {
  const engine::Vec3 dir = glm::normalize(engine::Vec3{0.123f, 0.97f, 0.211f});
  int crossings = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const engine::Vec3& a = m.positions[m.indices[i]];
    const engine::Vec3 e1 = m.positions[m.indices[i + 1]] - a;
    const engine::Vec3 e2 = m.positions[m.indices[i + 2]] - a;
    const engine::Vec3 q = glm::cross(dir, e2);
    const float det = glm::dot(e1, q);
    if (std::abs(det) < 1e-9f) {
      continue;
    }
    const engine::Vec3 t = p - a;
    const float u = glm::dot(t, q) / det;
    const engine::Vec3 r = glm::cross(t, e1);
    const float v = glm::dot(dir, r) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && glm::dot(e2, r) / det > 0.0f) {
      ++crossings;
    }
  }
  return crossings % 2 == 1;
}

TEST(ColumnAuthoring, EveryPartFillsItsSolidNearAndFarAndItIsMostOfThePart) {
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    SCOPED_TRACE(s.name);
    const std::vector<engine::Vec3> solid = ColumnMeshBuilder::partSolid(s);
    ASSERT_GE(solid.size(), 8u);
    engine::Vec3 centre{0.0f};
    for (const engine::Vec3& c : solid) {
      centre += c / static_cast<float>(solid.size());
    }
    // Its corners and the midpoints of every pair of them, a hair inside.
    std::vector<engine::Vec3> probes{centre};
    for (std::size_t i = 0; i < solid.size(); ++i) {
      for (std::size_t j = i; j < solid.size(); ++j) {
        probes.push_back(centre + ((solid[i] + solid[j]) * 0.5f - centre) * 0.999f);
      }
    }
    for (const engine::MeshPtr& mesh : {ColumnMeshBuilder::part(s), ColumnMeshBuilder::partFar(s)}) {
      SCOPED_TRACE(mesh->name);
      int outside = 0;
      for (const engine::Vec3& p : probes) {
        outside += inside(*mesh, p) ? 0 : 1;
      }
      EXPECT_EQ(outside, 0) << "of " << probes.size() << " points of the solid";
    }
    // Not a sliver: its top takes most of the part's top face beyond the cut or the step.
    float top = solid[0].y;
    float lo = solid[0].x;
    for (const engine::Vec3& c : solid) {
      top = std::max(top, c.y);
      lo = std::min(lo, c.x);
    }
    std::vector<engine::Vec3> face;
    engine::Vec3 middle{0.0f};
    for (const engine::Vec3& c : solid) {
      if (c.y == top) {
        face.push_back(c);
        middle += c;
      }
    }
    middle /= static_cast<float>(face.size());
    std::sort(face.begin(), face.end(), [&](const engine::Vec3& a, const engine::Vec3& b) {
      return std::atan2(a.z - middle.z, a.x - middle.x) < std::atan2(b.z - middle.z, b.x - middle.x);
    });
    float area = 0.0f;
    for (std::size_t k = 0; k < face.size(); ++k) {
      const engine::Vec3& a = face[k];
      const engine::Vec3& b = face[(k + 1) % face.size()];
      area += 0.5f * (a.x * b.z - b.x * a.z);
    }
    const float half = ColumnMeshBuilder::sweepFor(s) * 0.5f * 3.14159265f / 180.0f;
    const float r0 = lo + ColumnMeshBuilder::partPivot(s).x;
    const float sector = half * (s.outer * s.outer - r0 * r0);
    EXPECT_GT(std::abs(area), 0.75f * sector) << "of the part's top, as a share: " << std::abs(area) / sector;
  }
}

TEST(ColumnAuthoring, EveryPartMeshIsClosedWithItsFacesTurnedOut) {
  // The shadow pass leaves out a caster where a part's solid says another's back certainly lies
  // nearer the light: that holds only if a line from the light that is inside a part leaves it
  // through one of its faces, which an open edge or a face wound the wrong way would let it miss.
  using Point = std::tuple<float, float, float>;
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    SCOPED_TRACE(s.name);
    for (const engine::MeshPtr& mesh : {ColumnMeshBuilder::part(s), ColumnMeshBuilder::partFar(s),
                                        ColumnMeshBuilder::partPieced(s).mesh, ColumnMeshBuilder::partFarPieced(s).mesh}) {
      SCOPED_TRACE(mesh->name);
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      // Every edge, by its ends' positions, runs once each way: the faces on its two sides
      // meet along all of it and are wound alike.
      std::map<std::pair<Point, Point>, int> edges;
      const auto at = [&](std::uint32_t i) {
        const engine::Vec3& p = mesh->positions[i];
        return Point{p.x, p.y, p.z};
      };
      double volume = 0.0;
      for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const engine::Vec3& a = mesh->positions[mesh->indices[t]];
        const engine::Vec3& b = mesh->positions[mesh->indices[t + 1]];
        const engine::Vec3& c = mesh->positions[mesh->indices[t + 2]];
        volume += static_cast<double>(glm::dot(a, glm::cross(b, c))) / 6.0;
        for (int e = 0; e < 3; ++e) {
          const Point from = at(mesh->indices[t + static_cast<std::size_t>(e)]);
          const Point to = at(mesh->indices[t + static_cast<std::size_t>((e + 1) % 3)]);
          if (from != to) {
            ++edges[{from, to}];
          }
        }
      }
      int unmatched = 0;
      for (const auto& [edge, n] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        unmatched += back == edges.end() || back->second != n ? 1 : 0;
      }
      EXPECT_EQ(unmatched, 0) << "edges without a face wound the other way along them, of " << edges.size();
      EXPECT_GT(volume, 0.0) << "faces turned in";
    }
  }
}

TEST(ColumnAuthoring, APartsPiecesAreTheQuadsOfItsTopThenTheRestOfEachBand) {
  // The view leaves a piece out where the figure above hides it: a piece must be one quad of a
  // top, flat and turned up, or the rest of a band; and together they are the whole mesh, the
  // part's own surface with its top cut.
  for (const FigureShape& s : FigureShapeCatalog::all()) {
    SCOPED_TRACE(s.name);
    const std::pair<engine::MeshPtr, engine::MeshRenderer::Pieced> meshes[] = {
        {ColumnMeshBuilder::part(s), ColumnMeshBuilder::partPieced(s)},
        {ColumnMeshBuilder::partFar(s), ColumnMeshBuilder::partFarPieced(s)}};
    for (const auto& [whole, cut] : meshes) {
      const engine::MeshPtr& mesh = cut.mesh;
      const std::vector<std::uint32_t>& ends = cut.ends;
      SCOPED_TRACE(mesh->name);
      // The same surface: the same outline, a top cut along its own plane.
      const auto box = [](const engine::Mesh& m) {
        engine::Vec3 lo = m.positions.front();
        engine::Vec3 hi = lo;
        for (const engine::Vec3& p : m.positions) {
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
        return std::make_pair(lo, hi);
      };
      EXPECT_LT(glm::length(box(*mesh).first - box(*whole).first) + glm::length(box(*mesh).second - box(*whole).second), 1e-5f);
      EXPECT_GT(mesh->triangleCount(), whole->triangleCount());
      ASSERT_FALSE(ends.empty());
      EXPECT_EQ(ends.back(), mesh->indices.size());
      int quads = 0;
      std::uint32_t first = 0;
      for (const std::uint32_t end : ends) {
        ASSERT_GT(end, first);
        if (end - first == 6) {
          ++quads;
          const engine::Vec3 n = mesh->normals[mesh->indices[first]];
          const engine::Vec3 p = mesh->positions[mesh->indices[first]];
          for (std::uint32_t k = first; k < end; ++k) {
            const std::uint32_t v = mesh->indices[k];
            EXPECT_GT(mesh->normals[v].y, 0.999f) << "a quad of the top, turned up";
            EXPECT_LT(std::abs(glm::dot(mesh->positions[v] - p, n)), 1e-4f) << "and flat";
          }
        }
        first = end;
      }
      EXPECT_GE(quads, 2 * ColumnMeshBuilder::farSegmentsFor(s)) << "both bands of the part's own top, quad by quad";
    }
  }
}

TEST(ColumnAuthoring, TheFinishBodysTopIsOpenOnlyWhereTheTopPieceEnclosesIt) {
  // Every point of the body's top plane, from its inner edge to its bevel, is either on a face
  // the body draws or strictly inside the top piece, where every line of sight to it meets the
  // top piece first; and the top piece takes most of it.
  const engine::MeshPtr body = ColumnMeshBuilder::finishBody();
  const engine::MeshPtr top = ColumnMeshBuilder::finishTop();
  const float y = ColumnMeshBuilder::kPartTop - ColumnMeshBuilder::kFinishTopSink;
  const auto drawnAt = [&](float x, float z) {
    for (std::size_t i = 0; i + 2 < body->indices.size(); i += 3) {
      const engine::Vec3& a = body->positions[body->indices[i]];
      const engine::Vec3& b = body->positions[body->indices[i + 1]];
      const engine::Vec3& c = body->positions[body->indices[i + 2]];
      if (std::abs(a.y - y) > 1e-5f || std::abs(b.y - y) > 1e-5f || std::abs(c.y - y) > 1e-5f) {
        continue;
      }
      const auto side = [x, z](const engine::Vec3& p, const engine::Vec3& q) {
        return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x);
      };
      const float s0 = side(a, b);
      const float s1 = side(b, c);
      const float s2 = side(c, a);
      if ((s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f)) {
        return true;
      }
    }
    return false;
  };
  // The top face is a polygon of 36 sides out to the body's bevel (0.04), so it reaches out to
  // the inscribed circle of that everywhere.
  const float outerEdge = (ColumnMeshBuilder::kFinishOuter - 0.04f) * std::cos(3.14159265f / 36.0f);
  int open = 0;
  int bare = 0;
  int probes = 0;
  for (int k = 0; k < 97; ++k) {
    const float a = 2.0f * 3.14159265f * (static_cast<float>(k) + 0.37f) / 97.0f;
    for (int j = 0; j <= 300; ++j) {
      const float r = ColumnMeshBuilder::kFinishInner + 1e-4f +
                      (outerEdge - ColumnMeshBuilder::kFinishInner - 2e-4f) * static_cast<float>(j) / 300.0f;
      const engine::Vec3 p{r * std::cos(a), y, r * std::sin(a)};
      ++probes;
      if (drawnAt(p.x, p.z)) {
        continue;
      }
      ++open;
      bare += inside(*top, p) ? 0 : 1;
    }
  }
  EXPECT_EQ(bare, 0) << "points of the body's top neither drawn nor inside the top piece, of " << probes;
  EXPECT_GT(open, probes * 8 / 10) << "the top piece encloses most of the body's top";
}

TEST(ColumnAuthoring, AtLeastSevenOpaquePalettesWithWallsApartFromTheParts) {
  const auto& palettes = PaletteCatalog::all();
  ASSERT_GE(palettes.size(), 7u);
  const auto luma = [](const engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
  for (std::size_t i = 0; i < palettes.size(); ++i) {
    const EnemySkinColor& p = palettes[i];
    SCOPED_TRACE("palette " + std::to_string(i));
    for (const engine::Color& c : {p.colBG1, p.colBG2, p.colWall, p.colBall, p.colObj1, p.colObj2, p.colObj3}) {
      EXPECT_EQ(c.a, 1.0f);
    }
    // Walls read at a glance against both ends of the column's blend.
    EXPECT_GT(luma(p.colObj1) - luma(p.colWall), 0.3f);
    EXPECT_GT(luma(p.colObj2) - luma(p.colWall), 0.3f);
  }
}

// Fire mode in reach: the first level's wall-free top is longer than the streak that lights the
// meter as authored, smashed at the drive's speed; the loop list's tops are too short for that, so
// later on fire mode comes only from presses timed between the walls.
TEST(ColumnAuthoring, AHeldPressLightsFireModeOnTheFirstLevelsWallFreeTop) {
  engine::Engine e;
  const SceneRefs refs = SceneAuthor::build(e);
  e.frame(1.0 / 60.0);
  FireBallProc& meter = *refs.game->fire();
  meter.Reset();
  const double between = static_cast<double>(refs.level->m_offset / refs.mover->m_velocity);
  int lit = 0;
  for (int smash = 1; smash <= 60 && lit == 0; ++smash) {
    meter.onKillBrick();
    lit = meter.IsFire() ? smash : 0;
    e.frame(between);
  }
  ASSERT_GT(lit, 0) << "an unbroken streak never lights the meter";
  const auto& opening = SectorCatalog::opening();
  EXPECT_GE(opening.front().startEmpty, lit + 2) << "lit at smash " << lit;
  for (const EnemyConfig& c : SectorCatalog::loop()) {
    EXPECT_LT(c.startEmpty, lit);
  }
}

TEST(ColumnAuthoring, TheOpeningListGetsHarder) {
  const auto& opening = SectorCatalog::opening();
  ASSERT_GE(opening.size(), 2u);
  for (std::size_t i = 1; i < opening.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    EXPECT_GE(opening[i].length, opening[i - 1].length);
    EXPECT_LE(opening[i].startEmpty, opening[i - 1].startEmpty);
    EXPECT_GE(opening[i].fillMain, opening[i - 1].fillMain);
    EXPECT_GE(opening[i].sectorFill, opening[i - 1].sectorFill);
  }
  const auto& loop = SectorCatalog::loop();
  ASSERT_FALSE(loop.empty());
  EXPECT_GE(loop.front().sectorFill, opening.back().sectorFill - 5);
  for (std::size_t i = 1; i < loop.size(); ++i) {
    EXPECT_GE(loop[i].sectorFill, loop[i - 1].sectorFill);
  }
  for (const auto* list : {&opening, &loop}) {
    for (const EnemyConfig& c : *list) {
      EXPECT_GE(c.length, 2);
      EXPECT_LT(c.sectorLenMin, c.sectorLenMax);
      EXPECT_GE(c.sectorLenMax, 2);  // a pass always adds figures
      EXPECT_LE(c.sectorFill, 100);
    }
  }
}

}  // namespace
