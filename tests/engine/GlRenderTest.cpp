// The OpenGL renderer on a real context (a virtual display with Mesa's software renderer in CI):
// a fixture scene of backdrop, lit ring parts, a ball, particles and a trail, read back as pixels.
// Skips when no display or no OpenGL 3.3 context can be had.
#include "engine/render/Camera.h"
#include "engine/render/DrawnPicture.h"
#include "engine/core/Engine.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Text.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/UIElement.h"
#include "engine/platform/Window.h"
#include "support/Pixels.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace engine;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

using testing_support::Pixels;

float distance(const Color& a, const Color& b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Whether any pixel in the box around (x, y) is within `tol` of `c`.
bool near(const Pixels& p, int x, int y, int radius, const Color& c, float tol) {
  for (int yy = std::max(0, y - radius); yy <= std::min(p.height - 1, y + radius); ++yy) {
    for (int xx = std::max(0, x - radius); xx <= std::min(p.width - 1, x + radius); ++xx) {
      if (distance(p.at(xx, yy), c) <= tol) {
        return true;
      }
    }
  }
  return false;
}

/// A `side` x `side` check of opaque black and white texels, white at the corner.
Texture checkTexture(int side) {
  Texture check;
  check.name = "check";
  check.width = side;
  check.height = side;
  const auto n = static_cast<std::size_t>(side);
  check.rgba.resize(n * n * 4u);
  for (std::size_t y = 0; y < n; ++y) {
    for (std::size_t x = 0; x < n; ++x) {
      const std::uint8_t v = ((x + y) % 2) == 0 ? 255 : 0;
      std::uint8_t* t = &check.rgba[(y * n + x) * 4u];
      t[0] = t[1] = t[2] = v;
      t[3] = 255;
    }
  }
  return check;
}

/// Share of pixels whose hue is closest to `c` (same dominant channel order, not dark).
float shareLike(const Pixels& p, const Color& c) {
  int n = 0;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Color q = p.at(x, y);
      const float scale = std::max({q.r, q.g, q.b});
      if (scale < 0.15f) {
        continue;
      }
      const float cs = std::max({c.r, c.g, c.b});
      if (distance({q.r / scale, q.g / scale, q.b / scale, 1.0f}, {c.r / cs, c.g / cs, c.b / cs, 1.0f}) < 0.18f) {
        ++n;
      }
    }
  }
  return static_cast<float>(n) / static_cast<float>(p.width * p.height);
}

class GlRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    m_window = testing_support::openTestWindow(kWidth, kHeight, error);
    if (!m_window) {
      GTEST_SKIP() << "no display for OpenGL: " << error;
    }
    auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
    ASSERT_TRUE(backend) << error;
    m_gl = backend.get();
    m_render = &m_engine.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
    m_engine.graphics().setScreenSize(m_window->drawableWidth(), m_window->drawableHeight());
  }

  Pixels drawFrame() {
    m_engine.frame(1.0 / 60.0);
    m_render->render(m_engine);
    Pixels p;
    p.width = m_window->drawableWidth();
    p.height = m_window->drawableHeight();
    p.rgba = m_window->readPixels();
    if (const char* dir = std::getenv("TUMBLE_RENDER_TEST_PNG")) {
      std::string error;
      m_window->writePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                         error);
    }
    m_window->swap();
    return p;
  }

  /// Backdrop, lights, a camera looking at a ring of eight parts and a ball above it.
  void buildScene() {
    Scene& s = m_engine.scene();
    auto& bg = s.create("Background").addComponent<SpriteRenderer>();
    bg.fullScreen = true;
    bg.setSharedMaterial(makeMaterial("Backdrop", Shader::Gradient));
    bg.material().setColor("_Color0", kTop);
    bg.material().setColor("_Color1", kBottom);

    SceneObject& cam = s.create("Camera");
    cam.setPosition({0.0f, 1.55f, 3.1f});
    cam.setLocalEulerAngles({-24.0f, 0.0f, 0.0f});
    m_camera = &cam.addComponent<Camera>();
    auto& key = s.create("Key").addComponent<Light>(Light::Type::Directional);
    key.object().setLocalEulerAngles({-55.0f, -30.0f, 0.0f});
    key.castsShadows = true;
    s.create("Ambient").addComponent<Light>(Light::Type::Ambient);

    auto part = share(MeshFactory::ringSector("part", 0.25f, 0.85f, 0.16f, 0.0f, 45.0f, 8, 0.03f));
    SceneObject& figure = s.create("Figure");
    figure.setPosition({0.0f, 0.0f, -0.55f});
    auto partMaterial = makeMaterial("Part");
    for (int i = 0; i < 8; ++i) {
      SceneObject& o = s.create("part", &figure);
      o.setLocalEulerAngles({0.0f, 45.0f * static_cast<float>(i), 0.0f});
      auto& r = o.addComponent<MeshRenderer>(part, partMaterial);
      r.material().setColor(i % 3 == 0 ? kWall : kBreakable);
      r.material().setFloat("_Glossiness", 0.7f);
    }
    SceneObject& ball = s.create("Ball");
    ball.setPosition({0.0f, 0.35f, 0.0f});
    m_ball = &ball;
    auto& br = ball.addComponent<MeshRenderer>(share(MeshFactory::sphere("ball", 0.12f, 24)), makeMaterial("Ball"));
    br.material().setColor(kBall);
  }

  /// A see-through sphere over the ring and the backdrop, and a glow of `glow`, added to what is
  /// behind it, over the backdrop alone.
  void addGlassAndGlow(const Color& glow) {
    Scene& s = m_engine.scene();
    SceneObject& glass = s.create("Glass");
    glass.setPosition({0.25f, 0.3f, 0.4f});
    auto& gr = glass.addComponent<MeshRenderer>(share(MeshFactory::sphere("glass", 0.2f, 16)),
                                                makeMaterial("Glass", Shader::Lit, BlendMode::Alpha));
    gr.material().setColor({0.2f, 0.4f, 1.0f, 0.5f});
    gr.material().depthWrite = false;
    gr.material().renderQueue = Material::kQueueTransparent;
    SceneObject& light = s.create("Glow");
    light.setPosition({-0.45f, 1.25f, 0.8f});
    auto& sr = light.addComponent<SpriteRenderer>();
    sr.size = {0.4f, 0.4f};
    auto glowMaterial = makeMaterial("Glow", Shader::Unlit, BlendMode::Additive);
    glowMaterial->setColor(glow);
    glowMaterial->depthWrite = false;
    glowMaterial->renderQueue = Material::kQueueTransparent;
    sr.setSharedMaterial(glowMaterial);
  }

  /// A figure's shadow copy as the game draws it (a see-through sheet floating clear of the
  /// ring's top, with the depth offset) and a blended bar of the interface over the scene.
  MeshRenderer& addShadowCopyAndBar() {
    Scene& s = m_engine.scene();
    SceneObject& copy = s.create("Shadow copy");
    copy.setPosition({0.0f, 0.14f, 0.05f});
    copy.setLocalScale(Vec3{0.6f});
    auto& cr = copy.addComponent<MeshRenderer>(share(MeshFactory::quadXZ("copy")),
                                               makeMaterial("Copy", Shader::Unlit, BlendMode::Alpha));
    cr.material().setColor({0.0f, 0.0f, 0.05f, 0.6f});
    cr.material().depthWrite = false;
    cr.material().depthOffset = true;
    cr.material().renderQueue = Material::kQueueTransparent;
    SceneObject& bar = s.create("Bar");
    bar.addComponent<UIElement>().rect = {0.1f, 0.05f, 0.8f, 0.05f};
    bar.addComponent<Image>().color = {0.1f, 0.2f, 0.9f, 0.8f};
    return cr;
  }

  /// The solid each of the ring's parts fills: the trapezoid between its ends from its inner face
  /// to the chord across its outer corners, under the bevel, its full height.
  static std::vector<Vec3> ringPartSolid() {
    std::vector<Vec3> solid;
    const float half = 22.5f * 3.14159265f / 180.0f;
    const Mat4 toMiddle = glm::rotate(Mat4{1.0f}, half, Vec3{0.0f, 1.0f, 0.0f});
    for (const float y : {-0.08f, 0.08f}) {
      for (const float side : {-1.0f, 1.0f}) {
        solid.emplace_back(toMiddle * Vec4{0.25f, y, side * 0.25f * std::tan(half), 1.0f});
        solid.emplace_back(toMiddle * Vec4{0.82f * std::cos(half), y, side * 0.82f * std::sin(half), 1.0f});
      }
    }
    return solid;
  }

  static constexpr Color kTop{0.95f, 0.55f, 0.30f, 1.0f};
  static constexpr Color kBottom{0.25f, 0.15f, 0.45f, 1.0f};
  static constexpr Color kBreakable{0.2f, 0.8f, 0.3f, 1.0f};
  static constexpr Color kWall{0.15f, 0.15f, 0.2f, 1.0f};
  static constexpr Color kBall{0.95f, 0.2f, 0.25f, 1.0f};

  std::unique_ptr<Window> m_window;  // outlives the engine, whose renderer needs its context
  Engine m_engine;
  RenderSystem* m_render = nullptr;
  GlRenderBackend* m_gl = nullptr;  // owned by m_render
  Camera* m_camera = nullptr;
  SceneObject* m_ball = nullptr;
};

TEST_F(GlRender, DrawsTheBackdropBallAndRingPartsInTheirColours) {
  buildScene();
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    m_engine.graphics().setQualityLevel(level);
    const Pixels p = drawFrame();
    EXPECT_LT(distance(p.at(p.width / 2, 1), kTop), 0.02f) << "top of the backdrop";
    EXPECT_LT(distance(p.at(p.width / 2, p.height - 2), kBottom), 0.02f) << "bottom of the backdrop";
    const Vec3 v = m_camera->worldToViewportPoint(m_ball->position(), static_cast<float>(p.width) / static_cast<float>(p.height));
    const int bx = static_cast<int>(v.x * static_cast<float>(p.width));
    const int by = static_cast<int>(v.y * static_cast<float>(p.height));
    EXPECT_GT(shareLike(p, kBall), 0.002f);
    EXPECT_TRUE(near(p, bx, by, 4, kBall, 0.25f)) << "ball colour near the ball";
    EXPECT_GT(shareLike(p, kBreakable), 0.005f) << "breakable parts";
  }
}

TEST_F(GlRender, BackdropShowsItsPictureAndFollowsEveryChange) {
  buildScene();
  Scene& s = m_engine.scene();
  auto& picture = s.create("Picture").addComponent<SpriteRenderer>();
  picture.fullScreen = true;
  picture.sortingOrder = 1;
  auto white = std::make_shared<const Texture>(Texture::solid("white", 4, 4, Color::white()));
  picture.sprite = std::make_shared<const Sprite>(Sprite::whole(white));
  auto m = makeMaterial("Picture", Shader::Unlit, BlendMode::Alpha);
  m->setColor({1.0f, 1.0f, 1.0f, 0.5f});
  m->mainTexture = white;
  picture.setSharedMaterial(m);
  SpriteRenderer& backdrop = *s.find("Background")->getComponent<SpriteRenderer>();
  const auto halfWhite = [](const Color& c) { return Color{(c.r + 1.0f) * 0.5f, (c.g + 1.0f) * 0.5f, (c.b + 1.0f) * 0.5f, 1.0f}; };
  constexpr Color kOtherTop{0.1f, 0.6f, 0.2f, 1.0f};
  // Every level: drawn straight into the window, a backdrop that stays the same is painted once
  // and copied (from its fifth frame on); every frame must still show what the backdrop is at
  // that frame.
  constexpr int kCopied = 6;
  const auto topAfter = [&](int frames) {
    Pixels p;
    for (int i = 0; i < frames; ++i) {
      p = drawFrame();
    }
    return p.at(p.width / 2, 1);
  };
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    m_engine.graphics().setQualityLevel(level);
    backdrop.material().setColor("_Color0", kTop);
    picture.object().setActive(true);
    const Pixels p = drawFrame();
    EXPECT_LT(distance(p.at(p.width / 2, 1), halfWhite(kTop)), 0.03f) << "the picture over the gradient's top";
    EXPECT_LT(distance(p.at(p.width / 2, p.height - 2), halfWhite(kBottom)), 0.03f) << "and its bottom";
    EXPECT_LT(distance(topAfter(kCopied), halfWhite(kTop)), 0.03f) << "the same frames later, copied";
    backdrop.material().setColor("_Color0", kOtherTop);
    EXPECT_LT(distance(topAfter(1), halfWhite(kOtherTop)), 0.03f) << "a new top colour shows at once";
    EXPECT_LT(distance(topAfter(kCopied), halfWhite(kOtherTop)), 0.03f) << "and stays once the copy is painted again";
    picture.object().setActive(false);
    EXPECT_LT(distance(topAfter(1), kOtherTop), 0.03f) << "without the picture, the plain gradient";
    EXPECT_LT(distance(topAfter(kCopied), kOtherTop), 0.03f);
  }
}

TEST_F(GlRender, AShrunkPictureShowsTheMeanOfItsPixels) {
  // A fine black and white check drawn at about a ninth of its size: its smaller levels must
  // exist and be the mean (grey), else it reads black or a noise of the two.
  const Texture check = checkTexture(64);
  SceneObject& o = m_engine.scene().create("Check");
  o.addComponent<UIElement>().rect = {0.4f, 0.4f, 7.0f / kWidth, 7.0f / kHeight};
  o.addComponent<Image>().sprite = std::make_shared<const Sprite>(Sprite::whole(std::make_shared<const Texture>(check)));
  const Pixels p = drawFrame();
  const int left = static_cast<int>(0.4f * kWidth);
  const int top = static_cast<int>(0.4f * kHeight);
  for (int y = top + 1; y < top + 6; ++y) {
    for (int x = left + 1; x < left + 6; ++x) {
      EXPECT_NEAR(p.at(x, y).r, 0.5f, 0.1f) << x << "," << y;
    }
  }
}

TEST_F(GlRender, AnInterfacePictureShowsItsTexelsExactlyOnWholePixelsAndFilteredBetweenThem) {
  // The interface reads a picture laid texel for pixel without filtering: that must show each
  // texel as it is, and must not be taken for a picture between pixels, which is blended.
  const Texture check = checkTexture(16);
  const auto sprite = std::make_shared<const Sprite>(Sprite::whole(std::make_shared<const Texture>(check)));
  struct Case {
    const char* what;
    float left, top;  ///< Pixels.
    bool blended;
  };
  for (const Case& c : {Case{"on whole pixels", 40.0f, 100.0f, false}, Case{"half a pixel across", 40.5f, 200.0f, true},
                        Case{"half a pixel down", 40.0f, 300.5f, true}}) {
    SceneObject& o = m_engine.scene().create(c.what);
    o.addComponent<UIElement>().rect = {c.left / kWidth, c.top / kHeight, 16.0f / kWidth, 16.0f / kHeight};
    o.addComponent<Image>().sprite = sprite;
  }
  drawFrame();  // the first frame reads every picture filtered; later ones as described
  const Pixels p = drawFrame();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(p.at(40 + x, 100 + y).r, ((x + y) % 2) == 0 ? 1.0f : 0.0f) << "texel " << x << "," << y;
    }
  }
  for (const int top : {200, 300}) {
    for (int y = 2; y < 14; ++y) {
      for (int x = 2; x < 14; ++x) {
        ASSERT_NEAR(p.at(41 + x, top + y).r, 0.5f, 0.05f) << "between pixels, pixel " << x << "," << y << " at " << top;
      }
    }
  }
}

TEST_F(GlRender, InterfaceQuadsOfAPictureShareADrawPastOthersApartAndKeepTheirOrderWhereTheyMeet) {
  // Quads of one picture go out in one draw even with another picture's quads drawn between,
  // as long as they share no pixel with those; where they meet or touch, the order is kept. The
  // reference for each case is the same quads each with a picture of its own (of the same
  // colour), which no draw can take together.
  struct Quad {
    float x, y;   ///< Top left, pixels; 30 pixels a side.
    int picture;  ///< 0 red, 1 green, half see-through.
  };
  struct Case {
    const char* what;
    std::vector<Quad> quads;
    std::size_t draws;
  };
  const std::vector<Case> cases{
      {"two labels apart, each of two pictures", {{10, 10, 0}, {50, 10, 1}, {90, 10, 0}, {130, 10, 1}}, 2},
      {"each over the one before", {{10, 10, 0}, {30, 20, 1}, {50, 30, 0}}, 3},
      {"over one of its own picture, apart from the other", {{10, 10, 0}, {100, 100, 1}, {20, 20, 0}}, 2},
      {"over the other picture drawn between", {{10, 10, 0}, {100, 100, 1}, {110, 110, 0}}, 3},
      {"touching the other picture's edge", {{10, 10, 0}, {40, 10, 1}, {70, 10, 0}}, 3},
  };
  const std::array<Color, 2> colours{Color{1.0f, 0.0f, 0.0f, 1.0f}, Color{0.0f, 1.0f, 0.0f, 1.0f}};
  const auto picture = [&](int which) {
    return std::make_shared<const Texture>(Texture::solid("solid", 4, 4, colours[static_cast<std::size_t>(which)]));
  };
  const std::array<TexturePtr, 2> shared{picture(0), picture(1)};
  ASSERT_TRUE(m_gl->setPixelCounting(true)) << "the driver counts no pixels";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto frame = [&](bool ownPictures, std::size_t& draws) {
      DrawList list;
      list.width = m_window->drawableWidth();
      list.height = m_window->drawableHeight();
      list.clearColor = Color{0.2f, 0.2f, 0.6f, 1.0f};
      for (const Quad& q : c.quads) {
        list.overlay.push_back(OverlayQuad::rect({q.x, q.y}, {q.x + 30.0f, q.y + 30.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                                                 Color{1.0f, 1.0f, 1.0f, 0.5f},
                                                 ownPictures ? picture(q.picture) : shared[static_cast<std::size_t>(q.picture)]));
      }
      m_gl->draw(list);
      draws = static_cast<std::size_t>(std::count_if(m_gl->pixelCounts().begin(), m_gl->pixelCounts().end(),
                                                     [](const auto& n) { return n.pass == GlRenderBackend::Pass::Interface; }));
      return m_window->readPixels();
    };
    std::size_t ownDraws = 0;
    std::size_t sharedDraws = 0;
    const std::vector<std::uint8_t> reference = frame(true, ownDraws);
    EXPECT_EQ(ownDraws, c.quads.size());
    EXPECT_EQ(frame(false, sharedDraws), reference);
    EXPECT_EQ(sharedDraws, c.draws);
  }
}

TEST_F(GlRender, AnInterfacePictureLetsGoOfItsPixelsOnceUploadedAndStillShows) {
  // The interface's pictures are drawn for one size and read only by the upload: holding their
  // pixels after it would keep every picture twice. A picture loaded from elsewhere keeps them.
  const Color orange{1.0f, 0.5f, 0.0f, 1.0f};
  auto picture = std::make_shared<const DrawnPicture>(
      [&](int w, int h, int) { return Texture::solid("orange", w, h, orange); });
  SceneObject& badge = m_engine.scene().create("Badge");
  badge.addComponent<UIElement>().rect = {0.1f, 0.1f, 0.5f, 0.25f};
  badge.addComponent<Image>().drawn = picture;
  const auto kept = std::make_shared<const Texture>(Texture::solid("kept", 8, 8, orange));
  SceneObject& icon = m_engine.scene().create("Icon");
  icon.addComponent<UIElement>().rect = {0.7f, 0.7f, 0.1f, 0.1f};
  icon.addComponent<Image>().sprite = std::make_shared<const Sprite>(Sprite::whole(kept));

  for (int frame = 0; frame < 3; ++frame) {
    const Pixels p = drawFrame();
    EXPECT_LT(distance(p.at(kWidth * 3 / 10, kHeight * 9 / 40), orange), 0.02f) << "frame " << frame;
    EXPECT_LT(distance(p.at(kWidth * 3 / 4, kHeight * 3 / 4), orange), 0.02f) << "frame " << frame;
  }
  const TexturePtr& shown = picture->at(135, 120, 0);  // the element's pixel size: 0.5 x 270, 0.25 x 480
  EXPECT_TRUE(shown->valid());
  EXPECT_FALSE(shown->hasPixels()) << "on the device only";
  EXPECT_TRUE(kept->hasPixels());
}

TEST_F(GlRender, APictureKeptAsItsAlphaAloneShowsAsItsFullPixels) {
  // The font's atlases are kept as their alpha alone until they are uploaded: the pixels the
  // device gets must be the white ink at that alpha, row for row, read exactly or filtered. The
  // first frame uploads them in full; later frames as one byte a texel read as white ink, which
  // must show the same pixels.
  constexpr int kSide = 16;
  Texture full;
  full.name = "full";
  full.width = full.height = kSide;
  Texture alphaOnly = full;
  alphaOnly.name = "alpha alone";
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const auto a = static_cast<std::uint8_t>(x * 16 + y);  // no two texels alike, none the same up and down
      full.rgba.insert(full.rgba.end(), {255, 255, 255, a});
      alphaOnly.alpha.push_back(a);
    }
  }
  ASSERT_TRUE(alphaOnly.valid());
  ASSERT_TRUE(alphaOnly.whiteWithAlpha());
  const Color ink{0.2f, 0.8f, 0.4f, 1.0f};
  struct Case {
    const char* what;
    float left, top;  ///< Pixels; the alpha-alone copy is drawn 100 pixels to the right.
    bool later;       ///< Uploaded after the first frame, without smaller levels, as the font's atlases.
  };
  const std::array<Case, 4> cases{Case{"on whole pixels", 40.0f, 100.0f, false},
                                  Case{"between pixels", 40.5f, 200.5f, false},
                                  Case{"on whole pixels, uploaded later", 40.0f, 300.0f, true},
                                  Case{"between pixels, uploaded later", 40.5f, 400.5f, true}};
  const auto show = [&](bool later) {
    for (const Case& c : cases) {
      if (c.later != later) {
        continue;
      }
      int copy = 0;
      for (const Texture* t : {&full, &alphaOnly}) {
        SceneObject& o = m_engine.scene().create(std::string(c.what) + " " + t->name);
        o.addComponent<UIElement>().rect = {(c.left + 100.0f * static_cast<float>(copy++)) / kWidth, c.top / kHeight,
                                            static_cast<float>(kSide) / kWidth, static_cast<float>(kSide) / kHeight};
        Texture picture = *t;
        picture.mipmaps = !c.later;
        auto& image = o.addComponent<Image>();
        image.sprite = std::make_shared<const Sprite>(Sprite::whole(std::make_shared<const Texture>(std::move(picture))));
        image.color = ink;
      }
    }
  };
  show(false);
  drawFrame();  // the first frame reads every picture filtered; later ones as described
  show(true);
  const Pixels p = drawFrame();
  for (const Case& c : cases) {
    const int left = static_cast<int>(c.left);
    const int top = static_cast<int>(c.top);
    for (int y = 0; y <= kSide; ++y) {
      for (int x = 0; x <= kSide; ++x) {
        const Color a = p.at(left + x, top + y);
        const Color b = p.at(left + 100 + x, top + y);
        ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << c.what << ", pixel " << x << "," << y;
      }
    }
    // The ink shows in proportion to the alpha: faint at the first column, strong at the last.
    EXPECT_LT(distance(p.at(left + kSide - 1, top + kSide / 2), ink), 0.1f) << c.what;
    EXPECT_GT(distance(p.at(left + 1, top + kSide / 2), ink), 0.5f) << c.what;
  }
}

TEST_F(GlRender, DrawsTheInterfaceOverTheSceneWithFillsAndText) {
  buildScene();
  Scene& s = m_engine.scene();
  SceneObject& bar = s.create("Bar");
  bar.addComponent<UIElement>().rect = {0.1f, 0.05f, 0.8f, 0.05f};
  auto& image = bar.addComponent<Image>();
  image.color = {0.1f, 0.2f, 0.9f, 1.0f};
  image.fillAmount = 0.5f;
  SceneObject& label = s.create("Label");
  label.addComponent<UIElement>().rect = {0.0f, 0.85f, 1.0f, 0.1f};
  auto& text = label.addComponent<Text>();
  text.text = "888";
  text.color = {1.0f, 1.0f, 0.0f, 1.0f};

  const Pixels p = drawFrame();
  const auto px = [&](float x, float y) { return p.at(static_cast<int>(x * static_cast<float>(p.width)), static_cast<int>(y * static_cast<float>(p.height))); };
  EXPECT_LT(distance(px(0.2f, 0.075f), image.color), 0.02f) << "the filled half of the bar";
  EXPECT_GT(distance(px(0.8f, 0.075f), image.color), 0.3f) << "the empty half shows the scene";
  int yellow = 0;
  for (int y = static_cast<int>(0.85f * static_cast<float>(p.height)); y < static_cast<int>(0.95f * static_cast<float>(p.height)); ++y) {
    for (int x = 0; x < p.width; ++x) {
      yellow += distance(p.at(x, y), text.color) < 0.1f ? 1 : 0;
    }
  }
  EXPECT_GT(yellow, 200) << "the label's glyphs";
  EXPECT_EQ(distance(px(0.05f, 0.9f), text.color) < 0.1f, false) << "the line is centred, the left edge is clear";
}

TEST_F(GlRender, BurstsStartedTogetherAtOneSpotEachShowTheirOwnColour) {
  buildScene();
  Scene& s = m_engine.scene();
  // Three bursts thrown from one point in the same frame, as a celebration of several colours
  // is made: each must scatter its own pieces, or the last one drawn covers the others exactly.
  const std::array<Color, 3> colours{Color{0.1f, 0.3f, 1.0f, 1.0f}, Color{1.0f, 0.9f, 0.1f, 1.0f},
                                     Color{0.1f, 1.0f, 1.0f, 1.0f}};
  for (const Color& colour : colours) {
    SceneObject& holder = s.create("Burst");
    holder.setPosition({0.0f, 0.9f, 0.6f});
    auto& ps = holder.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 0.1f;
    ps.bursts = {{0.0f, 40}};
    ps.maxParticles = 40;
    ps.startSpeed = {0.8f, 1.6f};
    ps.startSize = {0.07f, 0.07f};
    ps.startLifetime = {10.0f, 10.0f};
    ps.drag = 3.0f;
    ps.endAlpha = 1.0f;
    ps.followQuality = false;
    ps.simulationSpace = ParticleSystem::Space::World;
    auto m = makeMaterial("Burst", Shader::Unlit, BlendMode::Alpha);
    m->setColor(colour);
    m->depthWrite = false;
    m->renderQueue = Material::kQueueTransparent;
    ps.setSharedMaterial(std::move(m));
    ps.play();
  }
  for (int frame = 0; frame < 20; ++frame) {
    m_engine.frame(1.0 / 60.0);
  }
  const Pixels p = drawFrame();
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_GT(shareLike(p, colours[i]), 0.002f) << "burst " << i;
  }
}

TEST_F(GlRender, AColourOverTheWholeViewLooksTheSameFoldedIntoTheSceneAsDrawnOverIt) {
  // A plain colour laid over the whole view first in the interface (a flash) is folded into the
  // scene's draws instead of being drawn as a layer of its own: opaque, see-through and additive
  // draws, the backdrop drawn and copied, and the smoothing pass must all show what the layer
  // showed. With a marker drawn before it, the same colour is no longer the interface's first
  // quad and is drawn as a layer, as a reference.
  buildScene();
  Scene& s = m_engine.scene();
  // Light that adds up to less than full: where the sum saturates, the layer over it shows less of
  // it than the scene folded (the window clamps the sum before the layer is blended).
  addGlassAndGlow({0.0f, 0.0f, 0.35f, 0.8f});

  constexpr int kMarker = 3;
  SceneObject& marker = s.create("Marker");
  marker.addComponent<UIElement>().rect = {0.0f, 0.0f, static_cast<float>(kMarker) / kWidth, static_cast<float>(kMarker) / kHeight};
  marker.addComponent<Image>().color = Color::white();
  SceneObject& flash = s.create("Flash");
  flash.addComponent<UIElement>().rect = {0.0f, 0.0f, 1.0f, 1.0f};
  auto& veil = flash.addComponent<Image>();
  ASSERT_TRUE(m_gl->setPixelCounting(true)) << "the driver counts no pixels";
  const auto interfacePixels = [&] {
    std::uint64_t n = 0;
    for (const auto& c : m_gl->pixelCounts()) {
      n += c.pass == GlRenderBackend::Pass::Interface ? c.shaded : 0;
    }
    return n;
  };
  const std::uint64_t view = static_cast<std::uint64_t>(kWidth) * kHeight;

  struct Case {
    const char* name;
    Color colour;
  };
  for (const Case& c : {Case{"warm, half", {1.0f, 0.62f, 0.2f, 0.52f}}, Case{"white, faint", {1.0f, 1.0f, 1.0f, 0.1f}},
                        Case{"dark, nearly opaque", {0.1f, 0.0f, 0.2f, 0.9f}}}) {
    veil.color = c.colour;
    for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
      SCOPED_TRACE(std::string(c.name) + ", " + m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
      m_engine.graphics().setQualityLevel(level);
      // Several frames of each: the backdrop is drawn at first, then copied from its picture.
      for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        marker.setActive(true);
        const Pixels layered = drawFrame();
        EXPECT_GE(interfacePixels(), view) << "the reference draws the colour as a layer";
        marker.setActive(false);
        const Pixels folded = drawFrame();
        EXPECT_EQ(interfacePixels(), 0u) << "folded into the scene, nothing is drawn over it";
        float worst = 0.0f;
        for (int y = 0; y < kHeight; ++y) {
          for (int x = 0; x < kWidth; ++x) {
            if (x > kMarker || y > kMarker) {
              worst = std::max(worst, distance(folded.at(x, y), layered.at(x, y)));
            }
          }
        }
        EXPECT_LE(worst, 2.5f / 255.0f) << "largest difference, of 255: " << worst * 255.0f;
      }
    }
  }
}

TEST_F(GlRender, TheDepthOffsetOfAFramesShadowCopiesChangesNoPixelOfTheBackdropOrTheInterface) {
  // The backdrop, its copies and the interface take the polygon offset of a frame's offset
  // surfaces (shadow copies, decals), so that a software renderer builds one triangle setup for
  // both. Their depth test is off, so no pixel may change: not in the first frames (the backdrop
  // drawn afresh), nor the later ones (painted once, then copied), at any level, under a flash or
  // not, nor in what the next frame draws after the interface. The reference is the same scene with
  // the surface's offset off: it floats clear of the ring, so the offset changes none of its own
  // pixels either.
  buildScene();
  Scene& s = m_engine.scene();
  MeshRenderer& cr = addShadowCopyAndBar();
  SceneObject& copy = cr.object();
  SceneObject& flash = s.create("Flash");
  flash.addComponent<UIElement>().rect = {0.0f, 0.0f, 1.0f, 1.0f};
  flash.addComponent<Image>().color = {1.0f, 0.9f, 0.6f, 0.4f};
  flash.setSiblingIndex(0);  // the interface's first quad: the scene's veil

  std::string error;
  constexpr int kFrames = 6;
  const auto frames = [&] {
    auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; backend && i < kFrames; ++i) {
      backend->draw(m_render->build(m_engine.scene(), m_engine.graphics(), kWidth, kHeight));
      out.push_back(m_window->readPixels());
    }
    return out;
  };
  struct Case {
    const char* name;
    bool flash;
  };
  for (const Case& c : {Case{"plain", false}, Case{"under a flash", true}}) {
    flash.setActive(c.flash);
    for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
      SCOPED_TRACE(std::string(c.name) + ", " + m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
      m_engine.graphics().setQualityLevel(level);
      copy.setActive(false);
      const auto without = frames();
      copy.setActive(true);
      cr.material().depthOffset = false;
      const auto reference = frames();
      cr.material().depthOffset = true;
      const auto shared = frames();
      ASSERT_EQ(shared.size(), static_cast<std::size_t>(kFrames)) << error;
      ASSERT_EQ(reference.size(), shared.size());
      const auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
          n += a[i] != b[i] ? 1u : 0u;
        }
        return n + std::max(a.size(), b.size()) - std::min(a.size(), b.size());
      };
      EXPECT_GT(differing(reference.front(), without.front()), 0u) << "the floating surface shows";
      for (std::size_t i = 0; i < shared.size(); ++i) {
        EXPECT_EQ(differing(shared[i], reference[i]), 0u) << "bytes differing in frame " << i + 1;
      }
    }
  }
}

TEST_F(GlRender, TheBackdropLeftOutBehindASolidPostAndRingLeavesNoPixelUnpainted) {
  buildScene();
  Scene& s = m_engine.scene();
  // A tall post through the ring, as the column's pole: solid, so the backdrop's copy leaves
  // out what it certainly covers.
  SceneObject& postObject = s.create("Post");
  postObject.setPosition({0.0f, -2.0f, -0.55f});
  postObject.setLocalScale({1.0f, 4.0f, 1.0f});
  MeshRenderer& post = postObject.addComponent<MeshRenderer>(share(MeshFactory::cylinder("post", 0.2f, 2.0f, 16)),
                                                             makeMaterial("Post"));
  const MeshRenderer::SolidCore core{0.2f * std::cos(3.14159265f / 16.0f), -1.0f, 1.0f};
  // And the ring's parts.
  std::vector<MeshRenderer*> parts;
  s.forEachActiveOf<MeshRenderer>([&](MeshRenderer& r) {
    if (r.mesh && r.mesh->name == "part") {
      parts.push_back(&r);
    }
  });
  ASSERT_EQ(parts.size(), 8u);
  const std::vector<Vec3> partSolid = ringPartSolid();
  // A magenta wall over everything for a few frames, so that whatever a frame does not paint
  // still holds it; the backdrop stays the same throughout, so the frame after is a copy.
  SceneObject& wall = s.create("Wall");
  wall.setPosition({0.0f, 1.55f, 2.0f});
  wall.setLocalScale({20.0f, 20.0f, 1.0f});
  auto& wallRenderer = wall.addComponent<MeshRenderer>(share(MeshFactory::quadXY("wall")), makeMaterial("Wall", Shader::Unlit));
  constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
  wallRenderer.material().setColor(kMagenta);
  wallRenderer.material().cullBackFaces = false;
  // The backdrop reaches the frame in three ways: copied from its kept picture, copied toward a
  // flash laid over the whole view, or drawn afresh in the frame its colours change.
  Material* backdrop = nullptr;
  s.forEachActiveOf<SpriteRenderer>([&](SpriteRenderer& r) { backdrop = r.fullScreen ? &r.material() : backdrop; });
  ASSERT_NE(backdrop, nullptr);
  SceneObject& flash = s.create("Flash");
  flash.addComponent<UIElement>().rect = {0.0f, 0.0f, 1.0f, 1.0f};
  flash.addComponent<Image>().color = {1.0f, 0.62f, 0.2f, 0.52f};
  enum class Way { Copied, CopiedUnderAFlash, DrawnAfresh };
  ASSERT_TRUE(m_gl->setPixelCounting(true)) << "the driver counts no pixels";
  std::uint64_t backdropPixels = 0;
  const auto frameAfterTheWall = [&](bool solid, Way way) {
    post.solidCore = solid ? core : MeshRenderer::SolidCore{};
    for (MeshRenderer* part : parts) {
      part->solidHull = solid ? partSolid : std::vector<Vec3>{};
    }
    backdrop->setColor("_Color0", kTop);
    flash.setActive(false);
    wall.setActive(true);
    for (int i = 0; i < 4; ++i) {
      drawFrame();
    }
    wall.setActive(false);
    flash.setActive(way == Way::CopiedUnderAFlash);
    if (way == Way::DrawnAfresh) {
      backdrop->setColor("_Color0", kBall);
    }
    const Pixels p = drawFrame();
    backdropPixels = 0;
    for (const auto& c : m_gl->pixelCounts()) {
      backdropPixels += c.pass == GlRenderBackend::Pass::Backdrop ? c.shaded : 0;
    }
    return p;
  };
  const std::uint64_t view = static_cast<std::uint64_t>(kWidth) * kHeight;
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    m_engine.graphics().setQualityLevel(level);
    // Where edges are smoothed, a kept picture is not drawn into the scene at all.
    const auto behind = [&](Way way) { return m_engine.graphics().quality().smoothEdges && way != Way::DrawnAfresh; };
    post.solidCore = {};
    for (MeshRenderer* part : parts) {
      part->solidHull = partSolid;
    }
    ASSERT_TRUE(m_render->build(s, m_engine.graphics(), kWidth, kHeight).hasCovered()) << "the parts cover some of the view";
    for (const auto& [way, name] : {std::pair{Way::Copied, "copied"}, std::pair{Way::CopiedUnderAFlash, "copied under a flash"},
                                     std::pair{Way::DrawnAfresh, "drawn afresh"}}) {
      SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name + ", " + name);
      const Pixels left = frameAfterTheWall(true, way);
      const std::uint64_t leftPixels = backdropPixels;
      const Pixels whole = frameAfterTheWall(false, way);
      if (behind(way)) {
        EXPECT_EQ(leftPixels, 0u) << "the smoothing pass lays the scene over the kept picture";
        EXPECT_EQ(backdropPixels, 0u);
      } else {
        EXPECT_EQ(backdropPixels, view) << "without solids the backdrop covers the view";
        EXPECT_LT(leftPixels, view) << "with them it leaves out what they cover";
      }
      int magenta = 0;
      int differ = 0;
      for (int y = 0; y < left.height; ++y) {
        for (int x = 0; x < left.width; ++x) {
          magenta += distance(left.at(x, y), kMagenta) < 0.1f ? 1 : 0;
          differ += distance(left.at(x, y), whole.at(x, y)) > 0.0f ? 1 : 0;
        }
      }
      EXPECT_EQ(magenta, 0) << "pixels left unpainted";
      EXPECT_EQ(differ, 0) << "pixels unlike the frame with the whole backdrop drawn";
    }
  }
}

TEST_F(GlRender, TheSceneLaidOverTheKeptBackdropInTheSmoothingPassLooksAsIfDrawnOverIt) {
  // Where edges are smoothed, a backdrop kept as a picture is not drawn into the scene's picture:
  // the scene goes over nothing and the smoothing pass lays it over the kept picture. Opaque,
  // see-through and additive draws over the backdrop alone, and the edges between them, must
  // show what the frame that draws the backdrop afresh (its colours just changed) shows.
  buildScene();
  Scene& s = m_engine.scene();
  // Light that adds up to less than full: where a sum saturates, the target clamps it before the
  // smoothing pass filters its texels, the pass only after (a brighter edge by up to 7 %).
  addGlassAndGlow({0.0f, 0.3f, 0.35f, 0.8f});
  // A coarse check over the gradient: a backdrop with sharp edges of its own behind the scene's.
  auto& picture = s.create("Picture").addComponent<SpriteRenderer>();
  picture.fullScreen = true;
  picture.sortingOrder = 1;
  auto check = std::make_shared<const Texture>(checkTexture(9));
  picture.sprite = std::make_shared<const Sprite>(Sprite::whole(check));
  auto pictureMaterial = makeMaterial("Picture", Shader::Unlit, BlendMode::Alpha);
  pictureMaterial->setColor({1.0f, 1.0f, 1.0f, 0.6f});
  pictureMaterial->mainTexture = check;
  picture.setSharedMaterial(pictureMaterial);
  Material& backdrop = s.find("Background")->getComponent<SpriteRenderer>()->material();

  int smoothed = -1;
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    smoothed = m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].smoothEdges ? level : smoothed;
  }
  ASSERT_GE(smoothed, 0) << "a level smooths its edges";
  m_engine.graphics().setQualityLevel(smoothed);
  ASSERT_TRUE(m_gl->setPixelCounting(true)) << "the driver counts no pixels";
  const auto backdropPixels = [&] {
    std::uint64_t n = 0;
    for (const auto& c : m_gl->pixelCounts()) {
      n += c.pass == GlRenderBackend::Pass::Backdrop ? c.shaded : 0;
    }
    return n;
  };
  struct Case {
    const char* name;
    bool picture;
    Color top;
  };
  for (const Case& c : {Case{"plain gradient", false, kTop}, Case{"gradient under a check", true, {0.1f, 0.6f, 0.2f, 1.0f}},
                        Case{"dark gradient under a check", true, {0.05f, 0.02f, 0.1f, 1.0f}}}) {
    SCOPED_TRACE(c.name);
    picture.object().setActive(c.picture);
    backdrop.setColor("_Color0", c.top);
    const Pixels afresh = drawFrame();
    EXPECT_GT(backdropPixels(), 0u) << "its first frame draws the backdrop into the scene";
    Pixels behind;
    for (int i = 0; i < 6; ++i) {
      behind = drawFrame();
    }
    EXPECT_EQ(backdropPixels(), 0u) << "later frames lay the scene over the kept picture";
    float worst = 0.0f;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        worst = std::max(worst, distance(behind.at(x, y), afresh.at(x, y)));
      }
    }
    EXPECT_LE(worst, 2.5f / 255.0f) << "largest difference, of 255: " << worst * 255.0f;
  }
}

TEST_F(GlRender, AWindowWithoutDepthShowsEveryLevelAsAWindowWithDepthDoes) {
  // A window opened for a level that smooths its edges has no depth buffer; a level that draws
  // its scene straight into the window (the start-up test may lower the level) must still show
  // what it shows in a window with one, hidden surfaces left hidden and see-through ones over
  // them, from the backdrop's first frames to those that copy its kept picture.
  buildScene();
  addGlassAndGlow({0.0f, 0.3f, 0.35f, 0.8f});
  const int levels = m_engine.graphics().qualityLevelCount();
  constexpr int kFrames = 7;  // past the backdrop's painting into its kept picture
  const auto drawLevels = [&] {
    std::vector<std::vector<Pixels>> frames(static_cast<std::size_t>(levels));
    for (int level = 0; level < levels; ++level) {
      m_engine.graphics().setQualityLevel(level);
      for (int i = 0; i < kFrames; ++i) {
        frames[static_cast<std::size_t>(level)].push_back(drawFrame());
      }
    }
    return frames;
  };
  const std::vector<std::vector<Pixels>> withDepth = drawLevels();

  m_render->shutdown();
  m_window.reset();
  std::string error;
  m_window = testing_support::openTestWindow(kWidth, kHeight, error, false);
  ASSERT_TRUE(m_window) << error;
  auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
  ASSERT_TRUE(backend) << error;
  m_gl = backend.get();
  m_render = &m_engine.addSystem(std::make_unique<RenderSystem>(std::move(backend)));
  const std::vector<std::vector<Pixels>> withoutDepth = drawLevels();

  for (int level = 0; level < levels; ++level) {
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    // The same to a level of rounding: the driver blends into a target of the renderer's own
    // and writes into a window without depth through other code than into the window with it,
    // which rounds some see-through pixels and some smoothed edge pixels the other way. A
    // surface drawn where it is hidden, or a missing one, is far more than that.
    constexpr float tolerance = 1.0f / 255.0f;
    for (std::size_t i = 0; i < kFrames; ++i) {
      SCOPED_TRACE("frame " + std::to_string(i + 1));
      const Pixels& a = withDepth[static_cast<std::size_t>(level)][i];
      const Pixels& b = withoutDepth[static_cast<std::size_t>(level)][i];
      ASSERT_EQ(a.width, b.width);
      ASSERT_EQ(a.height, b.height);
      int differing = 0;
      float worst = 0.0f;
      for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
          const float d = distance(a.at(x, y), b.at(x, y));
          differing += d > tolerance + 1e-6f ? 1 : 0;
          worst = std::max(worst, d);
        }
      }
      EXPECT_EQ(differing, 0) << "pixels beyond " << tolerance * 255.0f << " of 255; largest " << worst * 255.0f;
    }
  }
}

TEST_F(GlRender, WhatTheRingsSolidsHideIsLeftOutAndTheFrameStaysTheSame) {
  buildScene();
  Scene& s = m_engine.scene();
  // Two more rings under the first, as a column's figures: from above, the ring over each hides
  // most of its top.
  std::vector<MeshRenderer*> upper;
  s.forEachActiveOf<MeshRenderer>([&](MeshRenderer& r) {
    if (r.mesh && r.mesh->name == "part") {
      upper.push_back(&r);
    }
  });
  ASSERT_EQ(upper.size(), 8u);
  // And a small block under each part of the top ring, which the part hides from above.
  std::vector<MeshRenderer*> blocks;
  for (int i = 0; i < 8; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i) + 22.5f);
    SceneObject& o = s.create("Block");
    o.setPosition(Vec3{0.55f * std::sin(a), -0.13f, -0.55f + 0.55f * std::cos(a)});
    blocks.push_back(&o.addComponent<MeshRenderer>(share(MeshFactory::box("block", Vec3{0.06f})), makeMaterial("Block")));
  }
  // A tall post through the rings, as the column's pole, solid about its axis.
  SceneObject& postObject = s.create("Post");
  postObject.setPosition({0.0f, -2.0f, -0.55f});
  postObject.setLocalScale({1.0f, 4.0f, 1.0f});
  MeshRenderer& post = postObject.addComponent<MeshRenderer>(share(MeshFactory::cylinder("post", 0.2f, 2.0f, 16)),
                                                             makeMaterial("Post"));
  // Seen from above and afar, as the game's camera sees the column.
  m_camera->object().setPosition({0.0f, 2.4f, 3.4f});
  m_camera->object().setLocalEulerAngles({-35.0f, 0.0f, 0.0f});
  std::vector<MeshRenderer*> lower;
  for (const float y : {-0.2f, -0.4f}) {
    SceneObject& figure = s.create("Figure below");
    figure.setPosition({0.0f, y, -0.55f});
    for (int i = 0; i < 8; ++i) {
      SceneObject& o = s.create("part", &figure);
      o.setLocalEulerAngles({0.0f, 45.0f * static_cast<float>(i), 0.0f});
      lower.push_back(&o.addComponent<MeshRenderer>(upper[0]->mesh, upper[static_cast<std::size_t>(i)]->sharedMaterial()));
    }
  }
  const std::vector<Vec3> solid = ringPartSolid();
  const auto setSolids = [&](bool on) {
    post.solidCore = on ? MeshRenderer::SolidCore{0.2f * std::cos(3.14159265f / 16.0f), -1.0f, 1.0f}
                        : MeshRenderer::SolidCore{};
    for (auto* group : {&upper, &lower}) {
      for (MeshRenderer* r : *group) {
        r->solidHull = on ? solid : std::vector<Vec3>{};
      }
    }
  };
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    m_engine.graphics().setQualityLevel(level);
    // What the lower rings rasterise, shown or not, with their cover known and without, and what
    // the shadow map does.
    std::uint64_t shadowPixels = 0;
    const auto lowerPixels = [&](bool solids) {
      setSolids(solids);
      EXPECT_TRUE(m_gl->setPixelCounting(true));
      drawFrame();
      drawFrame();
      std::uint64_t n = 0;
      shadowPixels = 0;
      for (const auto& c : m_gl->pixelCounts()) {
        const bool below = c.source != nullptr && std::find(blocks.begin(), blocks.end(), c.source) != blocks.end();
        n += c.pass == GlRenderBackend::Pass::Scene && below ? c.rasterised : 0;
        shadowPixels += c.pass == GlRenderBackend::Pass::Shadow ? c.rasterised : 0;
      }
      m_gl->setPixelCounting(false);
      return n;
    };
    const std::uint64_t all = lowerPixels(false);
    const std::uint64_t allShadow = shadowPixels;
    ASSERT_GT(all, 0u);
    EXPECT_LT(lowerPixels(true), all / 2) << "the blocks the ring's parts hide are left out";
    if (m_engine.graphics().quality().shadows) {
      // The lowest ring lies wholly beyond the top one's back, seen from the light.
      EXPECT_LT(shadowPixels, allShadow) << "casters the rings hide from the light are left out of the map";
    }
    setSolids(true);
    drawFrame();
    const Pixels left = drawFrame();
    setSolids(false);
    drawFrame();
    const Pixels whole = drawFrame();
    int differ = 0;
    for (int y = 0; y < left.height; ++y) {
      for (int x = 0; x < left.width; ++x) {
        differ += distance(left.at(x, y), whole.at(x, y)) > 0.0f ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the frame with every triangle drawn";
  }
}

TEST_F(GlRender, APiecedSurfaceLeavesOutOnlyThePiecesTheRingHidesAndTheFrameStaysTheSame) {
  buildScene();
  Scene& s = m_engine.scene();
  const std::vector<Vec3> solid = ringPartSolid();
  s.forEachActiveOf<MeshRenderer>([&](MeshRenderer& r) {
    if (r.mesh && r.mesh->name == "part") {
      r.solidHull = solid;
    }
  });
  // A wide disc under the ring, reaching out past it, as the column's finish platform: its top
  // cut in two bands along its own plane, each quad of the inner band a piece of its own (the
  // same mesh drawn whole or in pieces, so that the frames can be the same to the pixel).
  constexpr int kSegments = 24;
  const MeshPtr disc = share(MeshFactory::ringSector("disc", 0.3f, 0.95f, 0.04f, 0.0f, 360.0f, kSegments, 0.0f, 0.6f, 0.6f));
  std::vector<std::uint32_t> ends;
  for (std::uint32_t k = 1; k <= kSegments; ++k) {
    ends.push_back(6 * k);
  }
  ends.push_back(static_cast<std::uint32_t>(disc->indices.size()));
  SceneObject& discObject = s.create("Disc");
  discObject.setPosition({0.0f, -0.12f, -0.55f});
  MeshRenderer& platform = discObject.addComponent<MeshRenderer>(disc, makeMaterial("Disc"));
  platform.material().setColor(kWall);
  m_camera->object().setPosition({0.0f, 2.4f, 3.4f});
  m_camera->object().setLocalEulerAngles({-35.0f, 0.0f, 0.0f});
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    m_engine.graphics().setQualityLevel(level);
    const auto discPixels = [&](bool pieced) {
      platform.pieced = pieced ? MeshRenderer::Pieced{disc, ends} : MeshRenderer::Pieced{};
      EXPECT_TRUE(m_gl->setPixelCounting(true));
      drawFrame();
      drawFrame();
      std::uint64_t n = 0;
      for (const auto& c : m_gl->pixelCounts()) {
        n += c.pass == GlRenderBackend::Pass::Scene && c.source == &platform ? c.rasterised : 0;
      }
      m_gl->setPixelCounting(false);
      return n;
    };
    const std::uint64_t whole = discPixels(false);
    const std::uint64_t pieced = discPixels(true);
    ASSERT_GT(whole, 0u);
    EXPECT_LT(pieced + whole / 20, whole) << "the inner band's pieces the ring hides are left out";
    EXPECT_GT(pieced, whole / 4) << "the outer band, which shows, is drawn";
    platform.pieced = {disc, ends};
    drawFrame();
    const Pixels left = drawFrame();
    platform.pieced = {};
    drawFrame();
    const Pixels all = drawFrame();
    int differ = 0;
    for (int y = 0; y < left.height; ++y) {
      for (int x = 0; x < left.width; ++x) {
        differ += distance(left.at(x, y), all.at(x, y)) > 0.0f ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the frame with the whole disc drawn";
  }
}

TEST_F(GlRender, ASeeThroughSheetBehindTheSolidsLeavesOutItsHiddenPiecesAndTheFrameStaysTheSame) {
  // A figure's shadow copy is a see-through sheet, drawn flat and pulled towards the camera by
  // a depth offset, that mostly lies behind solids drawn before it. Here: a ring sheet behind a
  // solid wall seen face on, reaching out past the wall's side; and a sheet lying a hair behind
  // the wall's face, seen nearly edge on, which the offset pulls in front of it along its edge.
  buildScene();
  Scene& s = m_engine.scene();
  m_camera->object().setPosition({0.0f, 0.25f, 3.0f});
  m_camera->object().setLocalEulerAngles({0.0f, 0.0f, 0.0f});
  const Vec3 wallSize{1.2f, 0.8f, 0.2f};
  SceneObject& wallObject = s.create("Wall");
  wallObject.setPosition({-0.2f, 0.0f, 1.2f});
  MeshRenderer& wall = wallObject.addComponent<MeshRenderer>(share(MeshFactory::box("wall", wallSize)), makeMaterial("Wall"));
  wall.material().setColor(kWall);
  auto copyMaterial = makeMaterial("Copy", Shader::Unlit, BlendMode::Alpha);
  copyMaterial->setColor({0.0f, 0.0f, 0.05f, 0.5f});
  copyMaterial->depthWrite = false;
  copyMaterial->depthOffset = true;
  copyMaterial->renderQueue = Material::kQueueTransparent;
  SceneObject& ringObject = s.create("Ring copy");
  ringObject.setPosition({0.0f, -0.1f, 0.3f});
  ringObject.setLocalScale({1.0f, 0.001f, 1.0f});
  MeshRenderer& ring = ringObject.addComponent<MeshRenderer>(
      share(MeshFactory::ringSector("ring copy", 0.45f, 0.7f, 0.1f, 0.0f, 360.0f, 16, 0.0f)), copyMaterial);
  // Its near edge 0.5 mm behind the wall's face: 2e-5 of window depth behind, far less than the
  // offset, which takes the sheet's slope over one pixel (about 1e-3 here).
  SceneObject& edgeObject = s.create("Edge copy");
  edgeObject.setPosition({-0.2f, 0.0f, 1.2f + wallSize.z * 0.5f - 0.0005f - 0.25f});
  edgeObject.setLocalScale({1.0f, 0.001f, 1.0f});
  MeshRenderer& edge = edgeObject.addComponent<MeshRenderer>(share(MeshFactory::box("edge copy", Vec3{0.6f, 1.0f, 0.5f})),
                                                             copyMaterial);
  std::vector<Vec3> wallSolid;
  for (int k = 0; k < 8; ++k) {
    wallSolid.emplace_back((k & 1) != 0 ? 0.5f : -0.5f, (k & 2) != 0 ? 0.5f : -0.5f, (k & 4) != 0 ? 0.5f : -0.5f);
    wallSolid.back() *= wallSize;
  }
  for (int level = 0; level < m_engine.graphics().qualityLevelCount(); ++level) {
    m_engine.graphics().setQualityLevel(level);
    SCOPED_TRACE(m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)].name);
    std::uint64_t edgeShaded = 0;
    const auto ringPixels = [&](bool solid) {
      wall.solidHull = solid ? wallSolid : std::vector<Vec3>{};
      EXPECT_TRUE(m_gl->setPixelCounting(true));
      drawFrame();
      drawFrame();
      std::uint64_t n = 0;
      edgeShaded = 0;
      for (const auto& c : m_gl->pixelCounts()) {
        n += c.pass == GlRenderBackend::Pass::Scene && c.source == &ring ? c.rasterised : 0;
        edgeShaded += c.pass == GlRenderBackend::Pass::Scene && c.source == &edge ? c.shaded : 0;
      }
      m_gl->setPixelCounting(false);
      return n;
    };
    const std::uint64_t all = ringPixels(false);
    const std::uint64_t edgeAll = edgeShaded;
    ASSERT_GT(all, 0u);
    ASSERT_GT(edgeAll, 0u) << "the offset pulls the sheet's edge in front of the wall";
    const std::uint64_t left = ringPixels(true);
    EXPECT_LT(left, all * 3 / 4) << "the pieces the wall hides are left out";
    EXPECT_GT(left, 0u) << "the pieces past the wall's side are drawn";
    EXPECT_EQ(edgeShaded, edgeAll) << "the sheet the offset pulls in front is drawn";
    wall.solidHull = wallSolid;
    drawFrame();
    const Pixels withSolid = drawFrame();
    wall.solidHull = {};
    drawFrame();
    const Pixels whole = drawFrame();
    int differ = 0;
    for (int y = 0; y < whole.height; ++y) {
      for (int x = 0; x < whole.width; ++x) {
        differ += distance(withSolid.at(x, y), whole.at(x, y)) > 0.0f ? 1 : 0;
      }
    }
    EXPECT_EQ(differ, 0) << "pixels unlike the frame with every piece drawn";
  }
}

}  // namespace

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  if (std::filesystem::exists(dir)) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      out.push_back(e.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST_F(GlRender, ProgramsKeptFromAnEarlierStartAreLoadedAndADamagedOneIsBuiltAgain) {
  buildScene();
  testing_support::TempDir tmp;
  const std::filesystem::path dir = tmp.path() / "programs";
  // A start: a renderer of its own drawing three frames at every level (the third copies the
  // backdrop), so that every program the levels use is built; the frames as read back.
  const auto start = [&] {
    std::string error;
    auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext, dir);
    EXPECT_TRUE(backend) << error;
    std::vector<std::vector<std::uint8_t>> frames;
    for (int level = 0; backend && level < m_engine.graphics().qualityLevelCount(); ++level) {
      m_engine.graphics().setQualityLevel(level);
      for (int frame = 0; frame < 3; ++frame) {
        backend->draw(m_render->build(m_engine.scene(), m_engine.graphics(), kWidth, kHeight));
        frames.push_back(m_window->readPixels());
      }
    }
    return frames;
  };
  const auto first = start();
  const std::vector<std::filesystem::path> kept = filesIn(dir);
  if (kept.empty()) {
    GTEST_SKIP() << "the driver hands out no program binaries";
  }
  EXPECT_GE(kept.size(), 6u) << "lit, vertex-lit, flat, backdrop, copy, smoothing and depth programs";

  // Loaded, not built again: nothing is saved anew, and every frame is the same.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  for (const auto& f : kept) {
    std::filesystem::last_write_time(f, longAgo);
  }
  EXPECT_EQ(start(), first);
  for (const auto& f : kept) {
    EXPECT_EQ(std::filesystem::last_write_time(f), longAgo) << f;
  }

  // The driver refuses a damaged binary (the store's own check passes: only its bytes changed);
  // the program is built from its sources again and saved whole.
  const std::filesystem::path damaged = kept.front();
  const auto size = std::filesystem::file_size(damaged);
  {
    std::fstream f(damaged, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size) - 64);
    const std::string noise(48, '\x5a');
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
  }
  EXPECT_EQ(start(), first);
  EXPECT_NE(std::filesystem::last_write_time(damaged), longAgo);
  EXPECT_EQ(std::filesystem::file_size(damaged), size);
  EXPECT_EQ(filesIn(dir), kept);
}

TEST_F(GlRender, AHelperContextBuildsTheDriversCodeAheadWithoutTouchingAPixel) {
  buildScene();
  const auto frame = [&](GlRenderBackend& backend) {
    backend.draw(m_render->build(m_engine.scene(), m_engine.graphics(), kWidth, kHeight));
    return m_window->readPixels();
  };
  std::string error;
  testing_support::TempDir tmp;
  // Every level: the helper's order differs from the frame's (the smoothing pass before the
  // scene, the backdrop after it), and none of it may reach a pixel.
  for (int level = m_engine.graphics().qualityLevelCount() - 1; level >= 0; --level) {
    SCOPED_TRACE("quality level " + std::to_string(level));
    m_engine.graphics().setQualityLevel(level);
    auto plain = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
    ASSERT_TRUE(plain) << error;
    const std::vector<std::uint8_t> alone = frame(*plain);
    plain.reset();

    const std::filesystem::path dir = tmp.path() / ("programs-" + std::to_string(level));
    auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext, dir);
    ASSERT_TRUE(backend) << error;
    EXPECT_TRUE(backend->compiledAtStart()) << "nothing was kept before";
    const std::size_t built = filesIn(dir).size();
    if (built == 0) {
      GTEST_SKIP() << "the driver hands out no program binaries";
    }
    // The helper draws its copy of the frame into the same window while this frame is drawn.
    std::optional<Window::HelperContext> helper = m_window->openHelperContext();
    ASSERT_TRUE(helper) << "a second context on the window";
    backend->useHelper({helper->bind, helper->unbind, [] {}});
    EXPECT_EQ(frame(*backend), alone);
    backend.reset();  // waits for the helper to be through
    m_window->closeHelperContext();
    EXPECT_TRUE(Window::hasCurrentContext());
    EXPECT_EQ(m_window->readPixels(), alone) << "nothing drawn over the frame after it was done";
    // The backdrop's copy, which a frame builds only at the third with the same backdrop, was
    // built by the helper (and kept) while the first was drawn.
    EXPECT_GT(filesIn(dir).size(), built);
  }

  // Later frames go on while it is busy; it is let go once through (at the lowest level, the
  // last above).
  const std::vector<std::uint8_t> alone = m_window->readPixels();
  auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext, tmp.path() / "programs-0");
  ASSERT_TRUE(backend) << error;
  EXPECT_FALSE(backend->compiledAtStart()) << "every program was kept";
  std::optional<Window::HelperContext> helper = m_window->openHelperContext();
  ASSERT_TRUE(helper);
  bool done = false;
  backend->useHelper({helper->bind, helper->unbind, [&] {
                        done = true;
                        m_window->closeHelperContext();
                      }});
  for (int i = 0; i < 1000 && !done; ++i) {
    EXPECT_EQ(frame(*backend), alone) << "frame " << i;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done);
  EXPECT_TRUE(Window::hasCurrentContext());
  EXPECT_EQ(frame(*backend), alone);
}

TEST_F(GlRender, AStartDrawnPlainlyShowsTheLevelsOwnFramesOnceItsCodeIsBuilt) {
  // A start may draw its first frames plainly (light per vertex, no shadow map, no smoothing, no
  // surfaces with the depth offset), and with a helper until the helper has drawn the level's
  // frame; every frame after those must be the level's own at the same frame, to the byte.
  buildScene();
  addShadowCopyAndBar();
  const auto frame = [&](GlRenderBackend& backend) {
    backend.draw(m_render->build(m_engine.scene(), m_engine.graphics(), kWidth, kHeight));
    return m_window->readPixels();
  };
  constexpr std::size_t kAfter = 7;  // past the backdrop's painting into its kept picture and its copy
  std::string error;
  for (int level = m_engine.graphics().qualityLevelCount() - 1; level >= 0; --level) {
    const QualityLevel& q = m_engine.graphics().qualityLevels()[static_cast<std::size_t>(level)];
    SCOPED_TRACE(q.name);
    m_engine.graphics().setQualityLevel(level);
    const bool plainer = q.perPixelLighting || q.shadows || q.smoothEdges;
    for (const bool withHelper : {false, true}) {
      SCOPED_TRACE(withHelper ? "with a helper" : "alone");
      auto backend = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
      ASSERT_TRUE(backend) << error;
      backend->drawPlainAtStart();
      bool done = !withHelper;
      std::optional<Window::HelperContext> helper;
      if (withHelper) {
        helper = m_window->openHelperContext();
        ASSERT_TRUE(helper) << "a second context on the window";
        backend->useHelper({helper->bind, helper->unbind, [&] {
                              done = true;
                              m_window->closeHelperContext();
                            }});
      }
      const std::vector<std::uint8_t> first = frame(*backend);
      std::size_t plainFrames = 1;
      for (; plainFrames < 2000 && !done; ++plainFrames) {
        frame(*backend);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      ASSERT_TRUE(done) << "the helper is through";
      std::vector<std::vector<std::uint8_t>> after;
      for (std::size_t i = 0; i < kAfter; ++i) {
        after.push_back(frame(*backend));
      }
      backend.reset();
      EXPECT_TRUE(Window::hasCurrentContext());

      // The level's own frames, from a start drawn as the level draws it.
      auto own = GlRenderBackend::create(error, &engine::Window::hasCurrentContext);
      ASSERT_TRUE(own) << error;
      const std::vector<std::uint8_t> ownFirst = frame(*own);
      EXPECT_EQ(first != ownFirst, plainer) << "the first frame is plain, and differs where the level is not";
      for (std::size_t i = 1; i < plainFrames; ++i) {
        frame(*own);
      }
      for (std::size_t i = 0; i < kAfter; ++i) {
        EXPECT_EQ(frame(*own), after[i]) << "frame " << plainFrames + i + 1 << ", after " << plainFrames << " plain";
      }
    }
  }
}
