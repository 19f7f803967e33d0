// The engine loop's own cost: one frame over a column-sized scene, and template copies.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

/// Does a little per-frame work, as the game's components do.
class Spinner : public engine::ComponentOf<Spinner> {
 public:
  float speed = 1.0f;
  void update() override { object().rotate({0.0f, speed * engine().time().deltaTime(), 0.0f}); }
};

class Counter : public engine::ComponentOf<Counter> {
 public:
  int frames = 0;
  void update() override { ++frames; }
  void fixedUpdate() override { ++frames; }
};

class Holder : public engine::ComponentOf<Holder> {
 public:
  engine::SceneObject* target = nullptr;
  void remapReferences(const engine::CloneMap& map) override { target = map.map(target); }
};

/// 200 subtrees of 10 objects (2,000 objects, 3 components each), of which 30 are active, as a
/// built column shows its top figures and keeps the rest hidden.
void BM_FrameWith2000Objects(benchmark::State& state) {
  engine::Engine e;
  for (int s = 0; s < 200; ++s) {
    auto& root = e.scene().create("figure");
    for (int i = 0; i < 9; ++i) {
      e.scene().create("part", &root);
    }
    auto addThree = [](engine::SceneObject& o) {
      o.addComponent<Spinner>();
      o.addComponent<Counter>();
      o.addComponent<Holder>().target = &o;
    };
    addThree(root);
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      addThree(*root.child(i));
    }
    root.setActive(s < 30);
  }
  e.frame(1.0 / 60.0);
  for (auto _ : state) {
    e.frame(1.0 / 60.0);
  }
  state.counters["objects"] = static_cast<double>(e.scene().objectCount());
}
BENCHMARK(BM_FrameWith2000Objects)->Unit(benchmark::kMillisecond);

/// 200 copies of an 11-object template (a figure of ten parts), then their destruction.
void BM_Copy200Templates(benchmark::State& state) {
  engine::Engine e;
  auto& tmpl = e.scene().create("Figure", &e.scene().templates());
  tmpl.addComponent<Holder>();
  for (int i = 0; i < 10; ++i) {
    auto& part = e.scene().create("Part" + std::to_string(i), &tmpl);
    part.addComponent<Counter>();
    part.addComponent<Holder>().target = &tmpl;
  }
  auto& column = e.scene().create("Column");
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      e.scene().instantiate(tmpl, &column);
    }
    state.PauseTiming();
    while (column.childCount() > 0) {
      e.scene().destroy(*column.child(0));
    }
    e.frame(1.0 / 60.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Copy200Templates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
