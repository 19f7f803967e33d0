// The queue run allocates nothing per frame: effects advance and leave the list in place. Counted
// by replacing the global allocation functions for this test binary (counting only while asked).
#include "effects/EFFMove.h"
#include "effects/EFFScale.h"
#include "effects/EFFScore.h"
#include "effects/ParticleController.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

namespace {
void* countedAlloc(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
}  // namespace

// Every unaligned form together (single, array, nothrow), so that each new meets its own delete.
void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return countedAlloc(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

/// The queue with its frame update reachable, to count the run alone.
class CountedQueue : public ParticleController {
 public:
  void run() { update(); }
};

TEST(EffectQueueAllocation, FramesThatAdvanceAndEndEffectsAllocateNothing) {
  engine::Engine e;
  auto& o = e.scene().create("figure");
  auto& q = o.addComponent<CountedQueue>();
  for (int i = 0; i < 20; ++i) {
    q.AddEffect(std::make_unique<EFFScale>(1.0f, 1.2f, 0.05f, true));
    q.AddEffect(std::make_unique<EFFMove>(engine::Vec3{0.0f, 0.1f, 0.0f}, 0.05f, false));
  }
  long allocations = 0;
  int frames = 0;
  while (q.HasEffects() && frames < 1000) {
    e.time().beginFrame(1.0 / 60.0);
    g_allocations = 0;
    g_counting = true;
    q.run();
    g_counting = false;
    allocations += g_allocations.load();
    ++frames;
  }
  EXPECT_FALSE(q.HasEffects()) << "all forty effects ran to their end";
  EXPECT_GT(frames, 20);
  EXPECT_EQ(allocations, 0) << "over " << frames << " frames";
}

}  // namespace
