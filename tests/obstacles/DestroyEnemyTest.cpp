// Self-removal of short-lived objects.
#include "engine/core/Engine.h"
#include "obstacles/DestroyEnemy.h"

#include <gtest/gtest.h>

namespace {

TEST(DestroyEnemy, RemovesItsObjectTwoSecondsAfterItStarts) {
  engine::Engine e;
  for (int i = 0; i < 30; ++i) {
    e.frame(1.0 / 60.0);  // half a second passes before the object exists
  }
  engine::SceneObject& piece = e.scene().create("Piece");
  piece.addComponent<DestroyEnemy>();
  e.scene().create("Child", &piece);
  const engine::Handle<engine::SceneObject> handle = &piece;
  for (int i = 0; i < 118; ++i) {
    e.frame(1.0 / 60.0);
  }
  EXPECT_TRUE(handle);
  for (int i = 0; i < 4; ++i) {
    e.frame(1.0 / 60.0);
  }
  EXPECT_FALSE(handle);
}

}  // namespace
