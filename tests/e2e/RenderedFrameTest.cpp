// The game's first screen drawn by the OpenGL renderer (on the virtual display CTest provides, or
// SDL's offscreen driver): level 1's backdrop colours at the top and bottom, the ball's colour at
// the ball, and the column's palette colours on screen. Skips without any OpenGL 3.3 context.
#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "ball/FireBallProc.h"
#include "ball/PlayerController.h"
#include "engine/render/ParticleSystem.h"
#include "flow/GameController.h"
#include "level/EnemySkinController.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#include "support/Pixels.h"
#include "support/TestWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using engine::Color;

using Frame = testing_support::Pixels;

float difference(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// The colour with its brightest channel scaled to 1: lit and shaded pixels of one surface keep it.
Color hue(const Color& c) {
  const float m = std::max({c.r, c.g, c.b, 1e-3f});
  return {c.r / m, c.g / m, c.b / m, 1.0f};
}

/// The per-channel median of a w x h patch from (x, y): the base colour under a faint pattern.
Color median(const Frame& f, int x0, int y0, int w, int h) {
  std::vector<float> r, g, b;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const Color c = f.at(x, y);
      r.push_back(c.r);
      g.push_back(c.g);
      b.push_back(c.b);
    }
  }
  auto mid = [](std::vector<float>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  return {mid(r), mid(g), mid(b), 1.0f};
}

/// What a renderer paints on average: its material's colour times its mesh's vertex colours.
Color meanPaint(const engine::MeshRenderer& r) {
  Color sum{0.0f, 0.0f, 0.0f, 0.0f};
  const auto& colors = r.mesh->colors;
  for (const Color& c : colors) {
    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1.0f};
  }
  const float n = colors.empty() ? 1.0f : static_cast<float>(colors.size());
  const Color mean = colors.empty() ? Color::white() : Color{sum.r / n, sum.g / n, sum.b / n, 1.0f};
  const Color m = r.drawnMaterial()->color();
  return {mean.r * m.r, mean.g * m.g, mean.b * m.b, 1.0f};
}

bool sameHue(const Color& pixel, const Color& paint) {
  return std::max({pixel.r, pixel.g, pixel.b}) > 0.12f && difference(hue(pixel), hue(paint)) < 0.12f;
}

/// Share of the frame's pixels (in rows y0..y1) whose hue is that of `paint`.
float share(const Frame& f, const Color& paint, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < f.width; ++x) {
      n += sameHue(f.at(x, y), paint) ? 1 : 0;
    }
  }
  return static_cast<float>(n) / static_cast<float>(f.width * (y1 - y0));
}

// A level whose wall-free top is short enough for walls to show in the first view (the first
// levels keep a long one for fire mode).
TEST(RenderedFrame, ALevelShowsItsPaletteBackdropBallAndColumn) {
  constexpr int kLevel = 14;
  std::string error;
  auto window = testing_support::openTestWindow(540, 960, error);
  if (!window) {
    GTEST_SKIP() << "no display for OpenGL: " << error;
  }
  auto backend = engine::GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
  ASSERT_TRUE(backend) << error;
  engine::Engine e;  // after the window: the renderer lets go of the device before it closes
  GlobalDataCenter::Instance().setLevel(kLevel);
  e.addSystem(std::make_unique<engine::PhysicsWorld>());  // before the scene, as the program does
  SceneRefs refs = SceneAuthor::build(e);
  auto& render = e.addSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  e.graphics().setScreenSize(window->drawableWidth(), window->drawableHeight());
  for (int i = 0; i < 60; ++i) {
    e.frame(1.0 / 60.0);
  }
  ASSERT_NE(EnemySkinController::Instance(), nullptr);
  const EnemySkinColor skin = EnemySkinController::Instance()->GetSkin(kLevel);
  auto* camera = refs.camera->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  // The ball shows its skin: the first drawn mesh on the ball.
  const auto skins = refs.ball->getComponentsInChildren<engine::MeshRenderer>();
  ASSERT_FALSE(skins.empty());
  const Color ballPaint = meanPaint(*skins.front());

  for (int level = 0; level < e.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(e.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    e.graphics().setQualityLevel(level);
    e.frame(1.0 / 60.0);
    render.render(e);
    Frame f{window->drawableWidth(), window->drawableHeight(), window->readPixels()};
    if (const char* dir = std::getenv("TUMBLE_RENDER_TEST_PNG")) {
      window->writePng(std::string(dir) + "/level" + std::to_string(kLevel) + "-" + std::to_string(level) + ".png", error);
    }
    window->swap();

    EXPECT_LT(difference(median(f, 0, 0, 60, 4), skin.colBG1), 0.04f) << "the backdrop's first colour at the top";
    EXPECT_LT(difference(median(f, 0, f.height - 4, 60, 4), skin.colBG2), 0.04f) << "its second colour at the bottom";

    const engine::Vec3 v = camera->worldToViewportPoint(refs.ball->position(), static_cast<float>(f.width) / static_cast<float>(f.height));
    const int bx = static_cast<int>(v.x * static_cast<float>(f.width));
    const int by = static_cast<int>(v.y * static_cast<float>(f.height));
    int ballPixels = 0;
    for (int y = by - 10; y <= by + 10; ++y) {
      for (int x = bx - 10; x <= bx + 10; ++x) {
        ballPixels += sameHue(f.at(x, y), ballPaint) ? 1 : 0;
      }
    }
    EXPECT_GT(ballPixels, 60) << "the ball's colour around where the ball is";

    // The column below the ball: its breakable parts and (further down) its walls.
    const float breakable = share(f, skin.colObj1, by, f.height) + share(f, skin.colObj2, by, f.height);
    EXPECT_GT(breakable, 0.08f) << "breakable parts in the palette's colours";
    EXPECT_GT(share(f, skin.colWall, by, f.height), 0.002f) << "wall parts in the wall colour";
  }
}

TEST(RenderedFrame, FireModeShowsFlamesAroundTheDrivingBall) {
  std::string error;
  auto window = testing_support::openTestWindow(540, 960, error);
  if (!window) {
    GTEST_SKIP() << "no display for OpenGL: " << error;
  }
  auto backend = engine::GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
  ASSERT_TRUE(backend) << error;
  engine::Engine e;
  GlobalDataCenter::Instance().setLevel(1);
  e.addSystem(std::make_unique<engine::PhysicsWorld>());  // before the scene, as the program does
  SceneRefs refs = SceneAuthor::build(e);
  auto& render = e.addSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
  e.graphics().setScreenSize(window->drawableWidth(), window->drawableHeight());
  e.graphics().setQualityLevel(e.graphics().qualityLevelCount() - 1);
  for (int i = 0; i < 60; ++i) {
    e.frame(1.0 / 60.0);
  }
  // A streak that fills the meter, as smashes in quick succession do, then a press that drives
  // the burning ball down through the column.
  FireBallProc* fire = refs.game->fire();
  ASSERT_NE(fire, nullptr);
  for (int i = 0; i < 40 && !fire->IsFire(); ++i) {
    fire->onKillBrick();
  }
  ASSERT_TRUE(fire->IsFire());
  refs.body->SetSuperStatus(true);
  e.input().queue({engine::InputEvent::Type::PointerDown, {}, {0.5f, 0.6f}});
  const float startY = refs.ball->position().y;
  for (int i = 0; i < 20; ++i) {
    e.frame(1.0 / 60.0);
  }
  ASSERT_TRUE(refs.body->IsSuperTime());
  EXPECT_LT(refs.ball->position().y, startY - 0.5f) << "the ball drove down through the column";
  EXPECT_GT(GlobalDataCenter::Instance().scores(), 0);
  engine::ParticleSystem* flames = refs.body->m_partsFire;
  ASSERT_NE(flames, nullptr);
  EXPECT_TRUE(flames->isPlaying());
  EXPECT_GT(flames->particleCount(), 10u);

  render.render(e);
  Frame f{window->drawableWidth(), window->drawableHeight(), window->readPixels()};
  if (const char* dir = std::getenv("TUMBLE_RENDER_TEST_PNG")) {
    window->writePng(std::string(dir) + "/fire.png", error);
  }
  window->swap();
  auto* camera = refs.camera->getComponent<engine::Camera>();
  const engine::Vec3 v = camera->worldToViewportPoint(refs.ball->position(), static_cast<float>(f.width) / static_cast<float>(f.height));
  const int bx = static_cast<int>(v.x * static_cast<float>(f.width));
  const int by = static_cast<int>(v.y * static_cast<float>(f.height));
  const Color flame = flames->drawnMaterial()->color();
  int flamePixels = 0;
  for (int y = by - 40; y <= by + 40; ++y) {
    for (int x = bx - 40; x <= bx + 40; ++x) {
      flamePixels += sameHue(f.at(x, y), flame) ? 1 : 0;
    }
  }
  EXPECT_GT(flamePixels, 100) << "the flames' colour around the ball";
}

}  // namespace
