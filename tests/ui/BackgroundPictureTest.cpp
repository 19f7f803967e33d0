// The level background picture: which texture shows as the player moves on.
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    std::vector<int> ids;
    GlobalDataCenter& data = GlobalDataCenter::Instance();
    while (data.level() < last) {
      const std::string before = shown();
      ui->onClickNext();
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
  EXPECT_EQ(shown(), ui->BackGround[0]->name);
  EXPECT_EQ(ui->BackgroundSnapshot(), (engine::Json{{"id", 0}, {"texture", ui->BackGround[0]->name}}));
}

TEST_F(BackgroundPicture, EveryFifthLevelShowsTheNextOfThreePictures) {
  EXPECT_EQ(moveOnTo(20), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(shown(), ui->BackGround[1]->name);
  EXPECT_EQ(ui->BackTexture->sprite->texture, ui->BackGround[1]);
}

TEST_F(BackgroundPicture, WithOnePictureEveryChangeShowsIt) {
  ui->BackGround.resize(1);
  EXPECT_EQ(moveOnTo(15), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(shown(), ui->BackGround[0]->name);
}

TEST_F(BackgroundPicture, TheTilingSurvivesAChange) {
  const engine::Vec4 before = ui->BackTexture->sprite->rect;
  moveOnTo(5);
  EXPECT_EQ(ui->BackTexture->sprite->rect, before);
}

}  // namespace
