// The interface's generated pictures: the star's shape, the ball icons and the background
// patterns' seamless tiling.
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/physics/PhysicsWorld.h"
#include "scene/BallSkinCatalog.h"
#include "scene/SceneAuthor.h"
#include "scene/UiPictureBuilder.h"
#include "ui/UIController.h"
#include "ui/UISelectBallView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

// Checks generated interface pictures by reading their texels, mostly the alpha, rather than by
// comparing them with stored images. The star and the ball icons are sampled at a few telling
// points, and the background patterns are scanned whole for a visible seam. One test builds the
// full scene to see when the ball selection screen gets its icons, and compares them with icons
// drawn directly by the same builder.
TEST(UiPictureBuilder, TheStarIsSolidInTheMiddleClearInTheCornersAndPointsUp) {
  const engine::Texture star = UiPictureBuilder::star(64);
  ASSERT_TRUE(star.valid());
  EXPECT_FLOAT_EQ(star.texel(32, 33).a, 1.0f);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{0, 63}, std::pair{63, 63}}) {
    EXPECT_FLOAT_EQ(star.texel(x, y).a, 0.0f) << x << "," << y;
  }
  EXPECT_GT(star.texel(32, 4).a, 0.5f);   // the top point
  EXPECT_FLOAT_EQ(star.texel(32, 60).a, 0.0f);  // the notch between the two lower points
}

TEST(UiPictureBuilder, EachBallIconIsARoundPictureInItsSkinsColour) {
  std::set<std::uint32_t> centres;
  for (const BallSkin& skin : BallSkinCatalog::all()) {
    const engine::Texture icon = UiPictureBuilder::ballIcon(skin, 32);
    ASSERT_TRUE(icon.valid()) << skin.name;
    EXPECT_FLOAT_EQ(icon.texel(16, 16).a, 1.0f) << skin.name;
    EXPECT_FLOAT_EQ(icon.texel(0, 0).a, 0.0f) << skin.name;
    EXPECT_FLOAT_EQ(icon.texel(31, 31).a, 0.0f) << skin.name;
  }
  // The first skin is red: its lit side reads red.
  const engine::Texture cherry = UiPictureBuilder::ballIcon(BallSkinCatalog::all().front(), 32);
  const engine::Color c = cherry.texel(16, 20);
  // Red must lead by a clear margin, so a grey or white texel, with its channels nearly equal,
  // would fail.
  EXPECT_GT(c.r, c.g + 0.3f);
  EXPECT_GT(c.r, c.b + 0.3f);
}

TEST(UiPictureBuilder, BallSelectionIconsAreDrawnWhenTheScreenFirstOpens) {
  engine::Engine e;
  e.addSystem(std::make_unique<engine::PhysicsWorld>());
  SceneRefs refs = SceneAuthor::build(e);
  e.frame(1.0 / 60.0);
  engine::SceneObject& screen = refs.ui->MUISelectView->object();
  ASSERT_FALSE(screen.activeInHierarchy());
  const auto& skins = BallSkinCatalog::all();
  // Looks the icon up afresh on each call and gives null when either the object or its Image is
  // missing, so the one ASSERT below covers both before anything is dereferenced.
  auto icon = [&screen](std::size_t i) {
    const engine::SceneObject* o = screen.find("Core/Balls/ball" + std::to_string(i) + "/Icon");
    return o != nullptr ? o->getComponent<engine::Image>() : nullptr;
  };
  for (std::size_t i = 0; i < skins.size(); ++i) {
    ASSERT_NE(icon(i), nullptr) << i;
    EXPECT_EQ(icon(i)->sprite, nullptr) << "icon " << i << " is drawn before the screen opens";
  }
  // No frame is run after this, so the icons must be in place by the time the call returns.
  screen.setActive(true);
  for (std::size_t i = 0; i < skins.size(); ++i) {
    ASSERT_NE(icon(i)->sprite, nullptr) << i;
    const engine::TexturePtr& t = icon(i)->sprite->texture;
    ASSERT_NE(t, nullptr);
    // Drawn at the width the screen chose, so the pixel comparison is between pictures of one
    // size; the size itself is checked on its own.
    const engine::Texture ahead = UiPictureBuilder::ballIcon(skins[i], t->width);
    EXPECT_EQ(t->width, 96);
    EXPECT_EQ(t->rgba, ahead.rgba) << skins[i].name;
    EXPECT_EQ(icon(i)->sprite->rect, engine::Sprite::whole(t).rect);
  }
  // Shown again, an icon keeps its picture.
  const engine::SpritePtr first = icon(0)->sprite;
  screen.setActive(false);
  screen.setActive(true);
  // Compares the pointers, so even an identical picture in a new sprite would fail.
  EXPECT_EQ(icon(0)->sprite, first);
}

TEST(UiPictureBuilder, BackgroundPatternsDifferAndTileWithoutASeam) {
  auto patterns = UiPictureBuilder::backgrounds(64);
  ASSERT_GE(patterns.size(), 3u);
  std::set<std::string> names;
  for (PictureOnFirstUse& lazy : patterns) {
    const engine::TexturePtr& p = lazy.get();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->valid());
    EXPECT_TRUE(p->repeat) << p->name;
    names.insert(p->name);
    // Across the seam the pattern steps no more than it does anywhere inside the tile.
    float inside = 0.0f;
    float seam = 0.0f;
    float strongest = 0.0f;
    for (int y = 0; y < p->height; ++y) {
      for (int x = 0; x + 1 < p->width; ++x) {
        inside = std::max(inside, std::abs(p->texel(x + 1, y).a - p->texel(x, y).a));
        // Swapping the coordinates walks down the columns in the same loop, which relies on the
        // tile being square.
        inside = std::max(inside, std::abs(p->texel(y, x + 1).a - p->texel(y, x).a));
        strongest = std::max(strongest, p->texel(x, y).a);
      }
      seam = std::max(seam, std::abs(p->texel(0, y).a - p->texel(p->width - 1, y).a));
      seam = std::max(seam, std::abs(p->texel(y, 0).a - p->texel(y, p->height - 1).a));
    }
    // If the steps inside reach 0.2, a seam of 0.2 passes and one of 0.5 fails; the small
    // allowance absorbs rounding.
    EXPECT_LE(seam, inside + 1e-3f) << p->name;
    // A fully clear tile would pass the seam check with 0 against 0, so it has to be caught here.
    EXPECT_GT(strongest, 0.5f) << p->name;  // there is a pattern at all
  }
  // The set drops duplicates, so two patterns sharing a name would leave it smaller than the list.
  EXPECT_EQ(names.size(), patterns.size());
}

}  // namespace
