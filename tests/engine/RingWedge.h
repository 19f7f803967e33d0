// A ring-wedge mesh for physics tests and benchmarks: one part of a ring around the y axis.
#pragma once

#include "engine/core/Mesh.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace testing_support {

/// The wedge between radii `inner` and `outer` and angles `fromDeg`..`toDeg` (measured from +z
/// towards +x), `thickness` tall and centred on y = 0, its arcs cut into `segments` pieces.
inline engine::MeshPtr ringWedge(float inner, float outer, float fromDeg, float toDeg, float thickness,
                                 int segments = 6) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->name = "wedge";
  const float h = thickness * 0.5f;
  // Vertex (i, ring, side): i along the arc, ring 0 inner / 1 outer, side 0 bottom / 1 top.
  auto index = [](int i, int ring, int side) { return static_cast<std::uint32_t>(i * 4 + ring * 2 + side); };
  for (int i = 0; i <= segments; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) *
                    engine::kDegToRad;
    for (float r : {inner, outer}) {
      for (float y : {-h, h}) {
        mesh->positions.push_back({r * std::sin(a), y, r * std::cos(a)});
      }
    }
  }
  auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
  };
  for (int i = 0; i < segments; ++i) {
    quad(index(i, 0, 1), index(i, 1, 1), index(i + 1, 1, 1), index(i + 1, 0, 1));  // top
    quad(index(i, 0, 0), index(i + 1, 0, 0), index(i + 1, 1, 0), index(i, 1, 0));  // bottom
    quad(index(i, 1, 0), index(i + 1, 1, 0), index(i + 1, 1, 1), index(i, 1, 1));  // outer
    quad(index(i, 0, 0), index(i, 0, 1), index(i + 1, 0, 1), index(i + 1, 0, 0));  // inner
  }
  quad(index(0, 0, 0), index(0, 1, 0), index(0, 1, 1), index(0, 0, 1));                          // start
  quad(index(segments, 0, 0), index(segments, 0, 1), index(segments, 1, 1), index(segments, 1, 0));  // end
  return mesh;
}

}  // namespace testing_support
