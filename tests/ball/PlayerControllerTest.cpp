// The ball's body: skins, colour, puffs, fire looks and the broken ball.
#include "ball/BallRig.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"

namespace {

using balltest::BallRig;
using engine::Color;

class BallBody : public BallRig {
 protected:
  // Returns the index of each active skin in ascending order, so comparing with a one-element list
  // proves both that the right skin is shown and that the others are hidden.
  std::vector<int> shownSkins() const {
    std::vector<int> shown;
    for (std::size_t i = 0; i < body->Balls.size(); ++i) {
      if (body->Balls[i]->activeSelf()) {
        shown.push_back(static_cast<int>(i));
      }
    }
    return shown;
  }
};

TEST_F(BallBody, ChosenSkinIsStoredAndShownAgainAfterInit) {
  frames(1);
  ASSERT_EQ(body->Balls.size(), 12u);
  EXPECT_EQ(shownSkins(), std::vector<int>{0});
  body->SetBall(2);
  EXPECT_EQ(shownSkins(), std::vector<int>{2});
  EXPECT_EQ(body->m_coreSphere, body->Balls[2]);
  EXPECT_EQ(GlobalDataCenter::Instance().GetParamInt("SelectBall", 0), 2);
  // Puts the ball on skin 5 and then writes 2 straight into the store, so the body and the store
  // disagree. Init passes only if it reads the store, shows skin 2 and hides skin 5.
  body->SetBall(5);
  body->Balls[2]->setActive(false);
  GlobalDataCenter::Instance().SetParam("SelectBall", 2);
  body->Init();
  EXPECT_EQ(shownSkins(), std::vector<int>{2});
  EXPECT_EQ(body->m_coreSphere, body->Balls[2]);
}

// A store left by an older build or edited by hand may name a ball that does not exist.
TEST_F(BallBody, StoredSkinOutsideTheTwelveWearsTheDefaultBall) {
  frames(1);
  // Valid indexes run from 0 to 11, so 12 is the first one past the end, -1 lies just below the
  // range and 1000 far above it.
  for (const int stored : {12, -1, 1000}) {
    SCOPED_TRACE(stored);
    GlobalDataCenter::Instance().SetParam("SelectBall", stored);
    body->Init();
    EXPECT_EQ(shownSkins(), std::vector<int>{0});
    EXPECT_EQ(body->m_coreSphere, body->Balls[0]);
    EXPECT_EQ(body->SelectedBall(), 0);
    // The fallback of -7 tells a stored 0 from a missing entry: Init has to write the corrected
    // choice back, not just wear ball 0.
    EXPECT_EQ(GlobalDataCenter::Instance().GetParamInt("SelectBall", -7), 0);
  }
}

TEST_F(BallBody, BallColourTintsPuffsAndTheTrailStartAtFourFifthsAlpha) {
  frames(1);
  body->SetBallColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
  auto* trail = refs.ball->getComponentInChildren<engine::TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  // Only the trail gets the reduced alpha. The colour the body reports and the one on the puff
  // keep alpha 1.0.
  EXPECT_EQ(trail->startColor, (Color{0.2f, 0.4f, 0.6f, 0.8f}));
  EXPECT_EQ(body->GetBallColor(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
  body->PlayParticles();
  ASSERT_EQ(roots("BallPuff"), 1u);
  // Puffs are roots of the scene and not children of the ball, so they are found by name among the
  // roots. The count asserted above ensures that the checks in this loop run.
  for (std::size_t i = 0; i < e.scene().rootCount(); ++i) {
    if (e.scene().root(i)->name() == "BallPuff") {
      auto* puff = e.scene().root(i)->getComponent<engine::ParticleSystem>();
      ASSERT_NE(puff->drawnMaterial(), nullptr);
      EXPECT_EQ(puff->drawnMaterial()->color(), (Color{0.2f, 0.4f, 0.6f, 1.0f}));
      EXPECT_TRUE(puff->isPlaying());
      EXPECT_NEAR(puff->object().position().y, ballPos().y - 0.1f, 1e-4f);
    }
  }
}

TEST_F(BallBody, PuffCopiesAreRemovedOnceTheyHavePlayed) {
  frames(1);
  for (int i = 0; i < 5; ++i) {
    body->PlayParticles();
  }
  EXPECT_EQ(roots("BallPuff"), 5u);
  mover->PresseMove(true);  // no more touch-downs while driving
  runFor(2.0);
  EXPECT_EQ(roots("BallPuff"), 0u);
}

TEST_F(BallBody, BrokenPiecesPopUpSidewaysAndBackInTheBallColour) {
  frames(1);
  body->SetBallColor(Color{0.9f, 0.1f, 0.3f, 1.0f});
  body->Death();
  ASSERT_TRUE(body->IsPlayerDeath());
  engine::SceneObject* parts = body->BallParts();
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->parent(), refs.ball);
  EXPECT_EQ(parts->localPosition(), engine::Vec3{0.0f});
  // Guards the loop below, which would pass without checking anything if the broken ball had no
  // pieces.
  ASSERT_GT(parts->childCount(), 1u);
  for (std::size_t i = 0; i < parts->childCount(); ++i) {
    engine::SceneObject& piece = *parts->child(i);
    // No frame runs between Death and this read, so these are the launch velocities, before any
    // simulation step can change them. Up and sideways vary within a range, while z is the same
    // for each piece.
    const engine::Vec3 v = piece.getComponent<engine::Rigidbody>()->velocity();
    EXPECT_GE(v.y, 0.2f);
    EXPECT_LE(v.y, 0.6f);
    EXPECT_GE(v.x, -0.6f);
    EXPECT_LE(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, -1.0f);
    EXPECT_EQ(piece.getComponent<engine::MeshRenderer>()->drawnMaterial()->color(), (Color{0.9f, 0.1f, 0.3f, 1.0f}));
  }
  EXPECT_FALSE(body->m_coreSphere->activeSelf());
  EXPECT_FALSE(body->m_trail->activeSelf());
}

TEST_F(BallBody, SecondDeathThrowsTwoPuffsAndNoSecondBrokenBall) {
  frames(1);
  body->Death();
  EXPECT_EQ(roots("BallPuff"), 2u);
  engine::SceneObject* parts = body->BallParts();
  body->Death();
  EXPECT_EQ(roots("BallPuff"), 4u);
  // The same pointer shows that the first broken ball was kept. Puffs have no such guard, as each
  // Death adds two more.
  EXPECT_EQ(body->BallParts(), parts);
  EXPECT_EQ(refs.ball->childCount(), 12u + 4u + 1u);  // skins, trail, fire x2, spawner, one broken copy
}

TEST_F(BallBody, InitAfterDeathRemovesTheBrokenBallAndResetsTheCount) {
  frames(1);
  // A count other than zero, so that the 0 expected after Init can only come from a reset.
  body->setDestroyCount(3);
  body->Death();
  body->Init();
  EXPECT_FALSE(body->IsPlayerDeath());
  EXPECT_EQ(body->BallParts(), nullptr);
  EXPECT_EQ(body->DestroyCount(), 0);
  EXPECT_TRUE(body->m_coreSphere->activeSelf());
  EXPECT_TRUE(body->m_trail->activeSelf());
  // Back to 16 children from the 17 that a broken ball makes, so the copy has left the ball and
  // BallParts() is not merely cleared.
  EXPECT_EQ(refs.ball->childCount(), 12u + 4u);
}

TEST_F(BallBody, FireModeSwapsTheTrailForFlamesAndMakesTheBallATrigger) {
  frames(1);
  auto* collider = refs.ball->getComponent<engine::Collider>();
  body->SetSuperStatus(true);
  EXPECT_TRUE(body->IsSuperTime());
  EXPECT_FALSE(body->m_trail->activeSelf());
  EXPECT_TRUE(collider->isTrigger());
  EXPECT_TRUE(body->m_partsFire->isPlaying());
  EXPECT_TRUE(body->m_partsFireStart->isPlaying());
  std::vector<std::pair<std::string, double>> plays;
  for (const auto& [ev, f] : lines) {
    // The trace holds other sounds and also stop entries, so both the operation and the name are
    // matched before the delay is read. Entries keep trace order, which lets the checks below
    // expect fire_start ahead of fire_loop.
    if (ev == "sound" && f["op"] == "play" && (f["name"] == "fire_start" || f["name"] == "fire_loop")) {
      plays.emplace_back(f["name"].get<std::string>(), f["delay"].get<double>());
    }
  }
  // Has to be an assertion that ends the test, since the lines below index both entries.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].first, "fire_start");
  EXPECT_DOUBLE_EQ(plays[0].second, 0.0);
  EXPECT_EQ(plays[1].first, "fire_loop");
  // The loop is requested together with the start sound and held back by its delay, so both
  // entries appear although no frame has run since the switch.
  EXPECT_NEAR(plays[1].second, 0.2, 1e-6);

  body->SetSuperStatus(false);
  EXPECT_FALSE(body->IsSuperTime());
  EXPECT_TRUE(body->m_trail->activeSelf());
  EXPECT_FALSE(collider->isTrigger());
  // Asks only that no new flames are emitted. It says nothing about particles that are already
  // out.
  EXPECT_FALSE(body->m_partsFire->isEmitting());
  EXPECT_EQ(count("sound", "op", "stop"), 2u);  // Restart's SetSuperStatus(false), then this one
}

}  // namespace
