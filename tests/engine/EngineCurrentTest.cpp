// Engine::current(): the newest engine still alive, whatever order engines end in.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(EngineCurrent, IsTheNewestEngineStillAliveWhateverOrderTheyEndIn) {
  engine::Engine* const before = engine::Engine::current();
  auto a = std::make_unique<engine::Engine>();
  EXPECT_EQ(engine::Engine::current(), a.get());
  auto b = std::make_unique<engine::Engine>();
  EXPECT_EQ(engine::Engine::current(), b.get());
  EXPECT_NE(a->id(), b->id());
  a.reset();  // the older one ends first
  EXPECT_EQ(engine::Engine::current(), b.get());
  b.reset();
  EXPECT_EQ(engine::Engine::current(), before);
}

}  // namespace
