// The level background picture: which texture shows as the player moves on.
#include "app/StateSnapshot.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the authored scene on an engine of its own, runs one frame, then raises the level through
// the hub's own next button handler. The level lives in the process-wide GlobalDataCenter, while
// the picture index lives in the UIController, so the checks compare the two as they advance
// together. What is on screen is read from the material the renderer draws with, and some checks
// also compare the sprite's texture with it.
class BackgroundPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    refs = SceneAuthor::build(e);
    ui = refs.ui;
    e.frame(1.0 / 60.0);
  }
  std::string shown() const { return ui->BackTexture->drawnMaterial()->mainTexture->name; }
  /// Moves on from each level to the next up to `last`, noting the index after every change.
  std::vector<int> moveOnTo(int last) {
    // Empty when the level is already at `last` or beyond, since the loop then never moves on.
    std::vector<int> ids;
    GlobalDataCenter& data = GlobalDataCenter::Instance();
    while (data.level() < last) {
      const std::string before = shown();
      ui->onClickNext();
      // The level is read after the move, so the change belongs to arriving at 5, 10 and so on;
      // the other moves must leave the picture alone.
      if (data.level() % 5 == 0) {
        ids.push_back(ui->backGroundId);
      } else {
        EXPECT_EQ(shown(), before) << "level " << data.level();
      }
    }
    return ids;
  }

  engine::Engine e;
  SceneRefs refs;
  UIController* ui = nullptr;
};

TEST_F(BackgroundPicture, StartsWithTheFirstPictureWhateverTheLevel) {
  ASSERT_EQ(ui->BackGround.size(), 3u);
  EXPECT_EQ(ui->backGroundId, 0);
  EXPECT_EQ(shown(), ui->BackGround[0].get()->name);
  EXPECT_EQ(app::StateSnapshot::background(*ui), (engine::Json{{"id", 0}, {"texture", ui->BackGround[0].get()->name}}));
}

TEST_F(BackgroundPicture, EveryFifthLevelShowsTheNextOfThreePictures) {
  // Arriving at 5, 10, 15 and 20 gives 1, 2, 0, 1: the index wraps after the third picture.
  EXPECT_EQ(moveOnTo(20), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(shown(), ui->BackGround[1].get()->name);
  EXPECT_EQ(ui->BackTexture->sprite->texture, ui->BackGround[1].get());
}

TEST_F(BackgroundPicture, EachPictureIsDrawnWhenFirstShownAndKeptAfter) {
  const auto made = [&] {
    std::vector<bool> m;
    for (const PictureOnFirstUse& p : ui->BackGround) {
      m.push_back(p.made());
    }
    return m;
  };
  EXPECT_EQ(made(), (std::vector<bool>{true, false, false}));
  // Stops short of level 10, so only the change at level 5 happens and the third picture stays
  // unmade.
  moveOnTo(9);
  EXPECT_EQ(made(), (std::vector<bool>{true, true, false}));
  const engine::TexturePtr second = ui->BackTexture->sprite->texture;
  EXPECT_EQ(second, ui->BackGround[1].get());
  EXPECT_EQ(ui->BackTexture->drawnMaterial()->mainTexture, second);
  moveOnTo(20);  // round all three and on to the second again
  EXPECT_EQ(made(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ui->BackTexture->sprite->texture, second);  // the same picture, not drawn again
}

TEST_F(BackgroundPicture, WithOnePictureEveryChangeShowsIt) {
  // Index 0 stays valid after the erase; with one picture left, the step to the next one has to
  // wrap to 0 at 5, 10 and 15.
  ui->BackGround.erase(ui->BackGround.begin() + 1, ui->BackGround.end());
  EXPECT_EQ(moveOnTo(15), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(shown(), ui->BackGround[0].get()->name);
}

TEST_F(BackgroundPicture, TheTilingSurvivesAChange) {
  const engine::Vec4 before = ui->BackTexture->sprite->rect;
  moveOnTo(5);
  EXPECT_EQ(ui->BackTexture->sprite->rect, before);
}

}  // namespace
