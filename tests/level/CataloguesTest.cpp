// The shape and palette catalogues: both cycle through their lists by level number.
#include "engine/core/Engine.h"
#include "level/EnemyModleController.h"
#include "level/EnemySkinController.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fills both catalogues with entries that can be told apart, five shapes and seven palettes, and
// checks that a level number picks the entry at its remainder by the list's size.
TEST(Catalogues, FiveShapesAndSevenPalettesPairUpAgainEveryThirtyFiveLevels) {
  engine::Engine e;
  engine::SceneObject& o = e.scene().create("Level");
  auto& shapes = o.addComponent<EnemyModleController>();
  auto& palettes = o.addComponent<EnemySkinController>();
  for (int i = 0; i < 5; ++i) {
    shapes.m_list.push_back(&e.scene().create("Shape", &e.scene().templates()));
  }
  for (int i = 0; i < 7; ++i) {
    EnemySkinColor p;
    // The red channel, i / 10, is what tells the palettes apart in the comparison below.
    p.colBall = {static_cast<float>(i) / 10.0f, 0.0f, 0.0f, 1.0f};
    palettes.m_list.push_back(p);
  }
  EXPECT_EQ(EnemyModleController::Instance(), &shapes);
  EXPECT_EQ(EnemySkinController::Instance(), &palettes);
  struct Case {
    int level;
    int shape;
    int palette;
  };
  // 36 % 5 and 36 % 7 are both 1, the pair of level 1; level 5 wraps the shapes but not yet the
  // palettes.
  for (const Case c : {Case{1, 1, 1}, Case{5, 0, 5}, Case{35, 0, 0}, Case{36, 1, 1}, Case{0, 0, 0}}) {
    EXPECT_EQ(shapes.GetShape(c.level), shapes.m_list[static_cast<std::size_t>(c.shape)]) << "level " << c.level;
    EXPECT_EQ(palettes.GetSkin(c.level).colBall, palettes.m_list[static_cast<std::size_t>(c.palette)].colBall)
        << "level " << c.level;
  }
}

}  // namespace
