// The column a build places: figures, walls, colours, turns, scales, finish, pole, the active window.
#include "app/StateSnapshot.h"
#include "ColumnRig.h"

#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "flow/GameController.h"
#include "obstacles/EnemyCollision.h"
#include "obstacles/FinishPark.h"
#include "scene/PaletteCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing_support::ColumnRig;

/// The turn of `o` about the vertical axis, radians in [0, 2 pi).
float yaw(const engine::SceneObject& o) {
  const engine::Quat q = o.localRotation();
  // A turn of a about y alone has y = sin(a/2) and w = cos(a/2), so 2 * atan2(y, w) gives a back;
  // with a tilt mixed in it would not.
  float a = std::fmod(2.0f * std::atan2(q.y, q.w), 2.0f * engine::kPi);
  // fmod keeps the sign of its first operand, so a negative angle needs one full turn added: -1
  // becomes about 5.28.
  return a < 0.0f ? a + 2.0f * engine::kPi : a;
}

// Counts the parts flagged isBoss, the same flag that decides which parts are drawn in the wall
// colour.
int wallCount(const Enemy& e) {
  int n = 0;
  for (const EnemyCollision* p : e.m_parts) {
    n += p->isBoss ? 1 : 0;
  }
  return n;
}

// googletest makes a new fixture for each test, so every test starts from its own engine and
// authored level and may change the settings freely.
class LevelAssembly : public ::testing::Test {
 protected:
  ColumnRig rig;
};

TEST_F(LevelAssembly, TheDefaultRecordPlacesFortyFiguresTheFinishAndThePole) {
  rig.level->m_settings = {EnemyConfig{}};  // the record with its default values, whatever is authored
  EXPECT_EQ(rig.build(1), 40);
  const std::vector<Enemy*> figs = rig.figures();
  // Build() answers the planned count, which can exceed what was placed (see the record with empty
  // runs), so the figures themselves are counted too.
  ASSERT_EQ(figs.size(), 40u);
  // The default record opens with a run of five figures that carry no walls.
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(wallCount(*figs[static_cast<std::size_t>(k)]), 0) << "figure " << k;
  }
  int walled = 0;
  for (std::size_t k = 5; k < figs.size(); ++k) {
    walled += wallCount(*figs[k]) > 0 ? 1 : 0;
    // Every figure keeps a way through.
    EXPECT_LT(wallCount(*figs[k]), static_cast<int>(figs[k]->m_parts.size())) << "figure " << k;
  }
  // The walls are drawn at random, so this asks for a lower bound among the 35 figures past the
  // start, not an exact number.
  EXPECT_GT(walled, 5);
  // Figure 39 lies 39 steps of 0.28 below figure 0: 39 * 0.28 = 10.92.
  EXPECT_NEAR(figs[39]->object().localPosition().y, -10.92f, 1e-4f);

  // The finish is the core's last child, one step below figure 39.
  engine::SceneObject& finish = *rig.core->child(rig.core->childCount() - 1);
  ASSERT_NE(finish.getComponent<FinishPark>(), nullptr);
  EXPECT_NEAR(finish.localPosition().y, -11.2f, 1e-4f);
  EXPECT_EQ(finish.tag(), "Finish");
  EXPECT_EQ(finish.layer(), 14);

  const engine::SceneObject& pole = *rig.level->m_objCylinder;
  EXPECT_NEAR(pole.localScale().x, 1.0f, 1e-6f);
  // The height scale is half of 44 steps, four more than there are figures: 0.28 * 44 / 2 = 6.16.
  EXPECT_NEAR(pole.localScale().y, 6.16f, 1e-4f);
  EXPECT_NEAR(pole.localScale().z, 1.0f, 1e-6f);
  // Taking 6.16 as half the pole's height, a centre at -5.32 puts its ends at 0.84 and -11.48:
  // three steps above the first figure and one below the finish.
  EXPECT_NEAR(pole.localPosition().y, -5.32f, 1e-4f);
}

TEST_F(LevelAssembly, FiguresStepDownAndTurnTwoRadiansEach) {
  rig.build(1);
  const std::vector<Enemy*> figs = rig.figures();
  for (std::size_t k = 0; k < 6; ++k) {
    const engine::SceneObject& o = figs[k]->object();
    EXPECT_NEAR(o.localPosition().y, -0.28f * static_cast<float>(k), 1e-5f);
    EXPECT_NEAR(o.localPosition().x, 0.0f, 1e-6f);
    // Figures 0 to 3 stay within one turn (2 * 3 = 6 rad); figure 4 wraps to 8 - 6.283 = 1.717, so
    // the expected angle is reduced as yaw() reduces it.
    const float want = std::fmod(2.0f * static_cast<float>(k), 2.0f * engine::kPi);
    EXPECT_NEAR(yaw(o), want, 1e-4f) << "figure " << k;
    // No tilt: the local up stays up.
    const engine::Vec3 up = o.localRotation() * engine::Vec3{0.0f, 1.0f, 0.0f};
    // yaw() reads only y and w and would not notice a tilt, so it is ruled out separately.
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
  }
  EXPECT_NEAR(yaw(figs[1]->object()) * engine::kRadToDeg, 114.59f, 0.01f);
}

TEST_F(LevelAssembly, ThirtyFiguresStartActiveAndEachSmashRevealsOneMore) {
  rig.build(1);
  std::vector<Enemy*> figs = rig.figures();
  for (std::size_t k = 0; k < figs.size(); ++k) {
    // figures() walks the core's children whether active or not, so the ten that are still
    // switched off are in the list as well.
    EXPECT_EQ(figs[k]->object().activeSelf(), k < 30) << "figure " << k;
  }
  // The game flow calls UpdateVisible() on every smash.
  figs[0]->EnemyTriggerEnter(figs[0]->m_parts.front(), engine::Vec3{0.0f});
  rig.level->UpdateVisible();
  EXPECT_TRUE(figs[30]->object().activeSelf());
  EXPECT_FALSE(figs[31]->object().activeSelf());
  // Nothing was smashed since the last call; the call alone is enough to reveal the next figure.
  rig.level->UpdateVisible();
  EXPECT_TRUE(figs[31]->object().activeSelf());
}

TEST_F(LevelAssembly, TopFigurePosSkipsSmashedFiguresAndEndsOnTheFinish) {
  rig.build(1);
  std::vector<Enemy*> figs = rig.figures();
  EXPECT_EQ(rig.level->TopFigurePos(), figs[0]->object().position());
  figs[0]->EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
  figs[1]->EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
  // Both linger for a second with no children; the third figure is the top one standing.
  ASSERT_EQ(rig.core->child(0), &figs[0]->object());
  EXPECT_EQ(rig.level->TopFigurePos(), figs[2]->object().position());
  for (std::size_t k = 2; k < figs.size(); ++k) {
    // Figures 30 to 39 are still inactive, as UpdateVisible() is not called in this test; they are
    // switched on so that each is active when hit.
    if (!figs[k]->object().activeSelf()) {
      figs[k]->object().setActive(true);
    }
    figs[k]->EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
  }
  const engine::SceneObject& finish = *rig.core->child(rig.core->childCount() - 1);
  // With no figure left standing, the answer falls through to the finish platform.
  EXPECT_EQ(rig.level->TopFigurePos(), finish.position());
  rig.level->Clear();
  // A cleared column has neither figures nor finish, and the answer is then the zero vector.
  EXPECT_EQ(rig.level->TopFigurePos(), engine::Vec3{0.0f});
}

TEST_F(LevelAssembly, TheColumnBlendsFromTheTopColourToTheBottomColourWithWallsInTheWallColour) {
  // The palette is handed to Build() directly, so the level number has no say in the colours here.
  const EnemySkinColor skin = PaletteCatalog::all()[3];
  rig.level->Build(1, skin, EnemyModleController::Instance()->GetShape(1));
  const std::vector<Enemy*> figs = rig.figures();
  EXPECT_EQ(figs.front()->m_c1, skin.colObj1);
  const engine::Color bottom = figs.back()->m_c1;
  // The top colour must match exactly, but the far end of the blend is allowed a rounding error.
  EXPECT_NEAR(bottom.r, skin.colObj2.r, 1e-5f);
  EXPECT_NEAR(bottom.g, skin.colObj2.g, 1e-5f);
  EXPECT_NEAR(bottom.b, skin.colObj2.b, 1e-5f);
  for (const Enemy* fig : figs) {
    EXPECT_EQ(fig->m_c2, skin.colWall);
    for (const EnemyCollision* part : fig->m_parts) {
      const auto* r = part->getComponent<engine::MeshRenderer>();
      // Colours differ from figure to figure and between walls and other parts, so a part drawing
      // with a shared material could not keep its own.
      ASSERT_TRUE(r->hasOwnMaterial());
      EXPECT_EQ(r->drawnMaterial()->color(), part->isBoss ? skin.colWall : fig->m_c1);
    }
  }
  // The finish platform's top: white blended 40 % towards the ball.
  const auto* finish = rig.core->child(rig.core->childCount() - 1)->getComponent<FinishPark>();
  // A channel that is 0 in colBall comes out as 1 - 0.4 = 0.6.
  const engine::Color want = engine::lerp(engine::Color::white(), skin.colBall, 0.4f);
  EXPECT_EQ(finish->m_topObj->drawnMaterial()->color(), want);
}

TEST_F(LevelAssembly, EveryFigureCarriesAShadowCopyAndTheWaveScalesTheFirstBuild) {
  rig.build(1);
  for (const Enemy* fig : rig.figures()) {
    ASSERT_NE(fig->shadow(), nullptr);
    EXPECT_EQ(fig->shadow()->parent(), &fig->object());
    const float s = fig->object().localScale().x;
    EXPECT_GE(s, 0.9f);
    EXPECT_LE(s, 1.1f);
  }
  const std::vector<Enemy*> figs = rig.figures();
  // GetScale() gives the same result for the same index, count and level, so the value the build
  // used can be asked for again.
  EXPECT_FLOAT_EQ(figs[7]->object().localScale().y, rig.level->GetScale(7, 40, 1));
}

TEST_F(LevelAssembly, ARebuildAfterACrashKeepsTheTemplateScale) {
  // The game flow's flag, read through its single instance (it registers when it wakes); the
  // controller stays disabled, so it never starts a game of its own.
  engine::SceneObject& flow = rig.engine.scene().create("Game");
  auto& game = flow.addComponent<GameController>();
  game.setEnabled(false);
  game.IsGameOver = true;
  rig.build(1);
  for (const Enemy* fig : rig.figures()) {
    EXPECT_EQ(fig->object().localScale(), engine::Vec3{1.0f});
  }
  // The same level is built again with only the flag changed, so the flag alone accounts for the
  // return of the wave.
  game.IsGameOver = false;
  rig.build(1);
  EXPECT_NE(rig.figures()[7]->object().localScale(), engine::Vec3{1.0f});
}

TEST_F(LevelAssembly, ABuildReplacesTheWholeColumn) {
  rig.build(1);
  // Taken with one column standing, so an equal count later means each rebuild removed as many
  // objects as it added.
  const std::size_t before = rig.engine.scene().objectCount();
  for (int i = 0; i < 3; ++i) {
    rig.build(1);
    // A frame after each build lets removals that wait for the frame to run finish before the
    // objects are counted.
    rig.frames(1);
  }
  // Forty figures and the finish platform.
  EXPECT_EQ(rig.core->childCount(), 41u);
  // Same record, same shape: the scene neither grows nor leaks between builds.
  EXPECT_EQ(rig.engine.scene().objectCount(), before);
}

TEST_F(LevelAssembly, AFixedFigureTemplateReplacesTheShapeButTheShapeStillCountsTheParts) {
  engine::SceneObject* eight = EnemyModleController::Instance()->GetShape(0);
  engine::SceneObject* six = EnemyModleController::Instance()->GetShape(1);
  // The two part counts must differ, or the test could not tell which object supplied the parts
  // and which the count; the asserts guard that.
  ASSERT_EQ(eight->getComponent<Enemy>()->m_numParts, 8);
  ASSERT_EQ(six->getComponent<Enemy>()->m_numParts, 6);
  // Once set, this template is what gets copied for each figure, whatever shape is passed to
  // Build().
  rig.level->m_prefBrick = eight;
  rig.level->Build(1, EnemySkinController::Instance()->GetSkin(1), six);
  for (const Enemy* fig : rig.figures()) {
    EXPECT_EQ(fig->m_parts.size(), 8u);
    EXPECT_EQ(fig->object().name(), eight->name());
    // Masks are filled for the shape's six parts; the last two parts stay breakable.
    EXPECT_FALSE(fig->m_parts[6]->isBoss);
    EXPECT_FALSE(fig->m_parts[7]->isBoss);
  }
}

TEST_F(LevelAssembly, ARecordWhoseRunsAreAllEmptyStopsWithALogLineInsteadOfHanging) {
  std::vector<std::string> errors;
  rig.engine.log().addSink([&errors](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) {
      errors.emplace_back(text);
    }
  });
  // With all three lengths at zero, a sector after the start adds no figures, so repeating sectors
  // would never bring the column to its 40.
  EnemyConfig stuck;
  stuck.sectorLenRandom = 0;
  stuck.sectorLenMin = 0;
  stuck.sectorLenMax = 0;
  rig.level->m_settings = {stuck};
  EXPECT_EQ(rig.build(1), 40);
  EXPECT_EQ(rig.figures().size(), 5u);  // the start-empty run
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("empty runs"), std::string::npos);
  // The finish sits one step below the last figure built.
  EXPECT_NEAR(rig.core->child(rig.core->childCount() - 1)->localPosition().y, -0.28f * 5.0f, 1e-5f);
}

TEST_F(LevelAssembly, LevelsPastTheOpeningListGrowToTwoHundredFigures) {
  const int c = static_cast<int>(rig.level->m_settings.size());
  // Each opening entry serves two levels, so 2 * c is the first level of the loop list, at 100
  // figures. Each level adds two: 50 levels on, 100 + 2 * 50 = 200.
  EXPECT_EQ(rig.build(2 * c), 100);
  EXPECT_EQ(rig.figures().size(), 100u);
  EXPECT_EQ(rig.build(2 * c + 50), 200);
  const std::vector<Enemy*> figs = rig.figures();
  ASSERT_EQ(figs.size(), 200u);
  EXPECT_NEAR(figs.back()->object().localPosition().y, -0.28f * 199.0f, 1e-3f);
  // Again four steps more than there are figures: 0.28 * 204 / 2 = 28.56.
  EXPECT_NEAR(rig.level->m_objCylinder->localScale().y, 0.28f * 204.0f / 2.0f, 1e-3f);
}

TEST_F(LevelAssembly, TheSnapshotReportsTheColumnLocalToTheCore) {
  rig.build(1);
  const engine::Json s = app::StateSnapshot::column(*rig.level);
  ASSERT_EQ(s["figures"].size(), 40u);
  const engine::Json& f0 = s["figures"][0];
  EXPECT_EQ(f0["k"], 0);
  EXPECT_EQ(f0["active"], true);
  EXPECT_EQ(f0["dead"], false);
  // One character per part, '0' for a part that is no wall; figure 0 belongs to the run without
  // walls, so its string is all zeros.
  EXPECT_EQ(f0["walls"], std::string(static_cast<std::size_t>(f0["parts"].get<int>()), '0'));
  EXPECT_EQ(s["figures"][1]["rot"], 2.0);
  // A float cannot hold -10.92 exactly, so this equality relies on the snapshot rounding its
  // numbers.
  EXPECT_EQ(s["figures"][39]["pos"], engine::Json::array({0.0, -10.92, 0.0}));
  EXPECT_EQ(s["figures"][39]["active"], false);
  EXPECT_EQ(s["pole"]["scale"], engine::Json::array({1.0, 6.16, 1.0}));
  EXPECT_EQ(s["pole"]["pos"], engine::Json::array({0.0, -5.32, 0.0}));
  EXPECT_EQ(s["finish"]["pos"], engine::Json::array({0.0, -11.2, 0.0}));
  EXPECT_EQ(s["finish"]["done"], false);

  rig.figures()[0]->EnemyTriggerEnter(nullptr, engine::Vec3{0.0f});
  rig.frames(70);  // the smashed figure is gone after a second
  const engine::Json after = app::StateSnapshot::column(*rig.level);
  // The smashed figure keeps its entry at index 0 after its object is gone, so figure 1 is still
  // found at index 1.
  EXPECT_EQ(after["figures"][0]["dead"], true);
  EXPECT_EQ(after["figures"][0]["pos"], engine::Json::array({0.0, 0.0, 0.0}));
  EXPECT_EQ(after["figures"][1]["dead"], false);
}

}  // namespace
