// The window's first size on a screen, and the place kept between starts.
#include "engine/platform/WindowPlacement.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::ScreenRect;
using engine::WindowPlacement;

TEST(WindowPlacement, OpensPortraitAtThePreferredSizeWhenTheScreenHoldsIt) {
  const WindowPlacement p = WindowPlacement::fitted({0, 0, 1920, 1050});
  EXPECT_EQ(p.rect.w, 540);
  EXPECT_EQ(p.rect.h, 960);
  EXPECT_EQ(p.rect.x, (1920 - 540) / 2);
  EXPECT_EQ(p.rect.y, (1050 - 960) / 2);
}

TEST(WindowPlacement, ShrinksToFitAShortScreenAndStaysPortrait) {
  // A 1280 x 720 screen with a 30-pixel panel: the window must not run off its top or bottom.
  const ScreenRect usable{0, 30, 1280, 690};
  const WindowPlacement p = WindowPlacement::fitted(usable);
  EXPECT_LE(p.rect.h, usable.h);
  EXPECT_GE(p.rect.y, usable.y);
  EXPECT_LE(p.rect.y + p.rect.h, usable.y + usable.h);
  EXPECT_GT(p.rect.h, p.rect.w);
  EXPECT_NEAR(static_cast<double>(p.rect.w) / p.rect.h, 9.0 / 16.0, 0.01);
  // A narrow screen limits the width instead.
  const WindowPlacement narrow = WindowPlacement::fitted({0, 0, 400, 2000});
  EXPECT_LE(narrow.rect.w, 400);
  EXPECT_NEAR(static_cast<double>(narrow.rect.w) / narrow.rect.h, 9.0 / 16.0, 0.01);
}

TEST(WindowPlacement, KeptPlaceIsUsedWhileItLiesOnAScreen) {
  const std::vector<ScreenRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    ScreenRect kept;
    bool used;
    ScreenRect expected;
  };
  const Case cases[] = {
      {{100, 50, 600, 900}, true, {100, 50, 600, 900}},       // as left
      {{2000, 10, 500, 800}, true, {2000, 10, 500, 800}},     // on the second screen
      {{1700, 100, 400, 800}, true, {1520, 100, 400, 800}},   // middle on the first: pulled in
      {{0, 0, 1000, 2000}, true, {0, 0, 1000, 1080}},         // taller than the screen: shrunk
      {{5000, 100, 500, 800}, false, {}},                     // that screen is gone
      {{100, 100, 50, 900}, false, {}},                       // degenerate
  };
  for (const Case& c : cases) {
    WindowPlacement kept;
    kept.rect = c.kept;
    const auto p = kept.onScreens(screens);
    ASSERT_EQ(p.has_value(), c.used) << c.kept.x << "," << c.kept.y;
    if (p) {
      EXPECT_EQ(p->rect.x, c.expected.x);
      EXPECT_EQ(p->rect.y, c.expected.y);
      EXPECT_EQ(p->rect.w, c.expected.w);
      EXPECT_EQ(p->rect.h, c.expected.h);
    }
  }
}

TEST(WindowPlacement, SavedPlaceReadsBackAndABadFileIsNamed) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "window.json";
  std::string error;
  EXPECT_FALSE(WindowPlacement::load(file, error));  // the first start: no file, no complaint
  EXPECT_TRUE(error.empty());

  WindowPlacement p;
  p.rect = {12, 34, 567, 890};
  p.fullscreen = true;
  ASSERT_TRUE(p.save(file, error)) << error;
  const auto back = WindowPlacement::load(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->rect.x, 12);
  EXPECT_EQ(back->rect.h, 890);
  EXPECT_TRUE(back->fullscreen);

  for (const char* text : {"not json", "{\"x\": 1, \"y\": 2, \"width\": \"wide\", \"height\": 3}", "[1, 2, 3, 4]"}) {
    std::ofstream(file, std::ios::trunc) << text;
    error.clear();
    EXPECT_FALSE(WindowPlacement::load(file, error)) << text;
    EXPECT_NE(error.find("window.json"), std::string::npos) << text;
  }
  std::ofstream(file, std::ios::trunc) << R"({"x": 1, "y": 2, "width": 300, "height": 500, "fullscreen": "yes"})";
  const auto odd = WindowPlacement::load(file, error);
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->fullscreen);  // a flag that is not a flag is ignored, not fatal
}

}  // namespace
