// The interface on every shape of window a player may have, from a 320-pixel-wide phone to a
// landscape desktop: nothing of the start menu or the display is cut at the window's edges, every
// label stays inside its element, and on a tall phone the display sits at the top.
#include "engine/core/Engine.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"
#include "scene/SceneAuthor.h"
#include "ui/UIController.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Size {
  int width;
  int height;
};

/// Phones (narrow and tall ones among them), the reference shape and landscape windows.
constexpr Size kSizes[] = {{320, 640}, {320, 711}, {360, 800}, {375, 812}, {412, 915}, {480, 1040},
                           {540, 960}, {720, 1600}, {1080, 1920}, {1080, 2400}, {1280, 720}, {2400, 1080}};

class WindowShapes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font = engine::FontAtlas::load(engine::FontAtlas::defaultFontFile(), error);
    ASSERT_TRUE(font) << error;
    refs = SceneAuthor::build(e);
    for (int i = 0; i < 60; ++i) {
      e.frame(1.0 / 60.0);  // past the start menu's fade-in
    }
  }

  /// Where `t`'s characters are drawn in a width x height window: the leftmost and rightmost pixel
  /// of every quad of it, border and shadow included, and its element's left and right edges.
  struct Extent {
    float left = 0.0f;
    float right = 0.0f;
    float elementLeft = 0.0f;
    float elementRight = 0.0f;
  };
  Extent extentOf(const engine::Text& t, const Size& s) const {
    const auto w = static_cast<float>(s.width);
    const auto h = static_cast<float>(s.height);
    const engine::Rect stage = engine::UiStage::of(t.object(), engine::UiStage::of(w, h));
    const engine::Rect r = engine::UiStage::place(t.object().getComponent<engine::UIElement>()->rect, stage);
    std::vector<engine::OverlayQuad> quads;
    engine::OverlayBuilder::addText(t, {r.x * w, r.y * h}, {(r.x + r.w) * w, (r.y + r.h) * h}, stage.h * h, *font,
                                    quads);
    Extent x{1e9f, -1e9f, r.x * w, (r.x + r.w) * w};
    for (const engine::OverlayQuad& q : quads) {
      for (const engine::Vec2& c : q.corners) {
        x.left = std::min(x.left, c.x);
        x.right = std::max(x.right, c.x);
      }
    }
    return x;
  }

  engine::Engine e;
  SceneRefs refs;
  std::unique_ptr<engine::FontAtlas> font;
};

TEST_F(WindowShapes, EveryLabelOfTheStartMenuAndTheDisplayFitsInsideItsElement) {
  for (engine::Component* screen : {static_cast<engine::Component*>(refs.ui->MMainMenuView),
                                    static_cast<engine::Component*>(refs.ui->MUiSettingView)}) {
    for (const engine::Text* t : screen->object().getComponentsInChildren<engine::Text>()) {
      if (t->text.empty()) {
        continue;
      }
      for (const Size& s : kSizes) {
        SCOPED_TRACE("\"" + t->text + "\" at " + std::to_string(s.width) + "x" + std::to_string(s.height));
        const Extent x = extentOf(*t, s);
        ASSERT_LT(x.left, x.right) << "the label draws";
        EXPECT_GE(x.left, x.elementLeft - 0.5f);
        EXPECT_LE(x.right, x.elementRight + 0.5f);
        EXPECT_GE(x.left, 0.0f) << "inside the window";
        EXPECT_LE(x.right, static_cast<float>(s.width));
      }
    }
  }
}

TEST_F(WindowShapes, OnATallWindowTheDisplaySitsAtTheTopAndTheMenuStaysInTheColumn) {
  engine::SceneObject& hud = refs.ui->MUiSettingView->object();
  engine::SceneObject& menu = refs.ui->MMainMenuView->object();
  // The highest of the screen's pictures, as authored: a share of the column from its top.
  const auto highest = [](const engine::SceneObject& screen) {
    float y = 1.0f;
    for (const engine::Image* image : screen.getComponentsInChildren<engine::Image>()) {
      const auto* el = image->object().getComponent<engine::UIElement>();
      y = el->fullWindow ? y : std::min(y, el->rect.y);
    }
    return y;
  };
  const float hudTop = highest(hud);
  const float menuTop = highest(menu);
  // The top of what is drawn, pixels.
  const auto drawnTop = [&](const Size& s) {
    std::vector<engine::OverlayQuad> quads;
    engine::OverlayBuilder::build(e.scene(), s.width, s.height, nullptr, quads);
    float y = 1e9f;
    for (const engine::OverlayQuad& q : quads) {
      for (const engine::Vec2& c : q.corners) {
        y = std::min(y, c.y);
      }
    }
    return y;
  };
  const auto column = [](const Size& s) {
    return engine::UiStage::of(static_cast<float>(s.width), static_cast<float>(s.height));
  };
  // One screen at a time: the start menu as it opens, then the display in play.
  hud.setActive(false);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // The menu keeps its place in the column, centred in the window.
    EXPECT_NEAR(drawnTop(s), (column(s).y + menuTop * column(s).h) * static_cast<float>(s.height), 1.0f);
  }
  hud.setActive(true);
  menu.setActive(false);
  for (const Size& s : kSizes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    // As far below the window's top as it is below the column's top in any other window.
    EXPECT_NEAR(drawnTop(s), hudTop * column(s).h * static_cast<float>(s.height), 1.0f);
  }
}

}  // namespace
