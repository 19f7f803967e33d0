// The cost of one physics step over a column in play: 30 figures of 10 kinematic wedge parts
// turning with their holder, one ball driven down through them, 200 smashed pieces in flight.
#include "../tests/engine/RingWedge.h"

#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::SceneObject;
using engine::Vec3;

constexpr int kFigures = 30;
constexpr int kPartsPerFigure = 10;
constexpr int kPieces = 200;
constexpr float kFigureGap = 0.28f;
constexpr float kStep = 0.02f;

struct Column {
  engine::Engine engine;
  engine::PhysicsWorld& world = engine.addSystem(std::make_unique<engine::PhysicsWorld>());
  SceneObject* holder = nullptr;
  Rigidbody* ball = nullptr;
  std::vector<Rigidbody*> pieces;

  Column() {
    auto wedge = testing_support::ringWedge(0.35f, 1.2f, -18.0f, 18.0f, 0.12f);
    holder = &engine.scene().create("holder");
    holder->setPosition({0.0f, 0.0f, -0.8f});
    for (int f = 0; f < kFigures; ++f) {
      SceneObject& figure = engine.scene().create("figure", holder);
      figure.setLocalPosition({0.0f, -kFigureGap * static_cast<float>(f), 0.0f});
      figure.setLocalEulerAngles({0.0f, 2.0f * engine::kRadToDeg * static_cast<float>(f), 0.0f});
      for (int p = 0; p < kPartsPerFigure; ++p) {
        SceneObject& part = engine.scene().create("part", &figure);
        part.setLayer(15);
        part.setLocalEulerAngles({0.0f, 36.0f * static_cast<float>(p), 0.0f});
        part.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
        part.addComponent<engine::MeshCollider>(wedge).setTrigger(p % 4 != 0);  // some walls
      }
    }
    SceneObject& b = engine.scene().create("ball");
    ball = &b.addComponent<Rigidbody>();
    ball->setUseGravity(false);
    ball->setConstraints(RigidbodyConstraints::FreezeRotation);
    b.addComponent<engine::BoxCollider>(Vec3{0.2f}).setTrigger(true);  // fire mode: through all
    resetBall();
    for (int i = 0; i < kPieces; ++i) {
      SceneObject& piece = engine.scene().create("piece", holder);
      auto& rb = piece.addComponent<Rigidbody>();
      auto& collider = piece.addComponent<engine::MeshCollider>(wedge);
      collider.setEnabled(false);  // smashed parts fly without contacts
      pieces.push_back(&rb);
    }
    resetPieces();
  }

  void resetBall() {
    ball->setPosition({0.0f, 0.3f, 0.0f});
    ball->setVelocity({0.0f, -6.0f, 0.0f});
  }
  void resetPieces() {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const float fi = static_cast<float>(i);
      pieces[i]->setPosition({0.0f, -0.1f * fi, 0.8f});
      pieces[i]->setVelocity({i % 2 == 0 ? 8.0f : -8.0f, 8.0f, 8.0f});
      pieces[i]->setAngularVelocity({fi - 100.0f, 50.0f - fi, 7.0f});
    }
  }
};

void BM_PhysicsStepColumnInPlay(benchmark::State& state) {
  Column column;
  int steps = 0;
  for (auto _ : state) {
    column.holder->rotate({0.0f, 1.5f, 0.0f});
    column.world.fixedStep(column.engine, kStep);
    if (++steps % 70 == 0) {  // the ball has left the column; pieces have flown for 1.4 s
      state.PauseTiming();
      column.resetBall();
      column.resetPieces();
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = static_cast<double>(column.world.bodyCount());
}
BENCHMARK(BM_PhysicsStepColumnInPlay)->Unit(benchmark::kMicrosecond);

/// The touch-down ray of an impact mark: 1 unit down from the ball onto layers 14 and 15.
void BM_PhysicsRayCastOntoColumn(benchmark::State& state) {
  Column column;
  column.world.fixedStep(column.engine, kStep);
  const std::uint32_t mask = engine::PhysicsWorld::layerBit(14) | engine::PhysicsWorld::layerBit(15);
  for (auto _ : state) {
    benchmark::DoNotOptimize(column.world.raycast({0.0f, 0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1.0f, mask));
  }
}
BENCHMARK(BM_PhysicsRayCastOntoColumn)->Unit(benchmark::kMicrosecond);

/// A figure joining the world (a level build, a reveal): 10 parts, each a frozen body with a
/// convex hull built from the wedge mesh; then its removal.
void BM_PhysicsFigureJoinsAndLeaves(benchmark::State& state) {
  engine::Engine e;
  e.addSystem(std::make_unique<engine::PhysicsWorld>());
  SceneObject& figure = e.scene().create("figure", &e.scene().templates());
  auto wedge = testing_support::ringWedge(0.35f, 1.2f, -18.0f, 18.0f, 0.12f);
  for (int p = 0; p < kPartsPerFigure; ++p) {
    SceneObject& part = e.scene().create("part", &figure);
    part.setLocalEulerAngles({0.0f, 36.0f * static_cast<float>(p), 0.0f});
    part.addComponent<Rigidbody>().setConstraints(RigidbodyConstraints::FreezeAll);
    part.addComponent<engine::MeshCollider>(wedge).setTrigger(true);
  }
  for (auto _ : state) {
    SceneObject& copy = e.scene().instantiate(figure);
    e.scene().destroy(copy);
    e.scene().endFrame(0.0);
  }
}
BENCHMARK(BM_PhysicsFigureJoinsAndLeaves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
