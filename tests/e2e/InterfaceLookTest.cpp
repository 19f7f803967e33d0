// The interface as the OpenGL renderer draws it: every control shows its idle, hovered, pressed,
// focused and disabled looks apart, a switch looks different on and off, and every label reads
// against the pixels behind it on every palette (measured on the drawn frame). With
// TUMBLE_SHOTS_DIR set, it also writes a picture of every screen and state there, at the window
// size TUMBLE_SHOTS_SIZE gives (WxH, default 540x960). Skips without any OpenGL 3.3 context.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/native/HouseAdSide.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Text.h"
#include "engine/render/UIElement.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlLook.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "ball/FireBallProc.h"
#include "flow/GameController.h"
#include "scene/PaletteCatalog.h"
#include "scene/SceneAuthor.h"
#include "state/GlobalDataCenter.h"
#define TUMBLE_LEAK_SUPPRESSIONS_ELSEWHERE  // RenderedFrameTest defines them
#include "support/Pixels.h"
#include "support/TestWindow.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Color;
using VS = engine::Selectable::VisualState;

using Frame = testing_support::Pixels;

/// Relative luminance of an sRGB colour, as contrast ratios are defined on.
float luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float contrast(const Color& a, const Color& b) {
  const float la = luminance(a);
  const float lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The game's scene drawn into a test window.
class Rig {
 public:
  bool open(int width, int height, std::string& why) {
    m_window = testing_support::openTestWindow(width, height, why);
    if (!m_window) {
      return false;
    }
    auto backend = engine::GlRenderBackend::create(why, &engine::Window::hasCurrentContext);
    if (!backend) {
      return false;
    }
    m_engine = std::make_unique<engine::Engine>();
    GlobalDataCenter::Instance().setLevel(1);
    m_engine->addSystem(std::make_unique<engine::PhysicsWorld>());
    refs = SceneAuthor::build(*m_engine);
    m_render = &m_engine->addSystem(std::make_unique<engine::RenderSystem>(std::move(backend)));
    m_engine->graphics().setScreenSize(m_window->drawableWidth(), m_window->drawableHeight());
    frames(30);
    return true;
  }
  engine::Engine& e() { return *m_engine; }
  UIController& ui() { return *refs.ui; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_engine->frame(1.0 / 60.0);
    }
  }
  Frame shot() {
    m_render->render(*m_engine);
    Frame f{m_window->drawableWidth(), m_window->drawableHeight(), m_window->readPixels()};
    m_window->swap();
    return f;
  }
  /// Writes the frame as drawn now, when pictures were asked for.
  void keep(const std::string& name) {
    const char* dir = std::getenv("TUMBLE_SHOTS_DIR");
    if (dir == nullptr) {
      return;
    }
    m_render->render(*m_engine);
    std::string error;
    const std::string size = std::to_string(m_window->drawableWidth()) + "x" + std::to_string(m_window->drawableHeight());
    m_window->writePng(std::string(dir) + "/" + size + "-" + name + ".png", error);
    m_window->swap();
  }
  /// The element's rectangle on the window, pixels: x0, y0, x1, y1.
  std::array<int, 4> pixels(const engine::SceneObject& o) const {
    const auto* el = o.getComponent<engine::UIElement>();
    const float w = static_cast<float>(m_window->drawableWidth());
    const float h = static_cast<float>(m_window->drawableHeight());
    const engine::Rect r = engine::UiStage::place(el->rect, engine::UiStage::of(o, engine::UiStage::of(w, h)));
    return {static_cast<int>(r.x * w), static_cast<int>(r.y * h), static_cast<int>((r.x + r.w) * w),
            static_cast<int>((r.y + r.h) * h)};
  }

  /// The contrast of a label against what is drawn behind its characters, over the label's
  /// pixels: the share `q` of its character pixels that have at least this contrast. The
  /// characters are found by drawing them in a colour no picture here uses; what lies behind
  /// them by drawing them (nearly) clear, borders and shadows kept.
  float textContrast(engine::Text& t, float q, int& inked) {
    const Color color = t.color;
    const Frame drawn = shot();
    t.color = {1.0f, 0.0f, 1.0f, 1.0f};
    const Frame marked = shot();
    t.color = {color.r, color.g, color.b, 0.001f};
    const Frame behind = shot();
    t.color = color;
    std::vector<float> ratios;
    const auto box = pixels(t.object());
    for (int y = std::max(box[1], 0); y < std::min(box[3], drawn.height); ++y) {
      for (int x = std::max(box[0], 0); x < std::min(box[2], drawn.width); ++x) {
        const Color m = marked.at(x, y);
        if (m.r > 0.93f && m.g < 0.07f && m.b > 0.93f) {
          ratios.push_back(contrast(drawn.at(x, y), behind.at(x, y)));
        }
      }
    }
    inked = static_cast<int>(ratios.size());
    if (ratios.empty()) {
      return 1.0f;
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[static_cast<std::size_t>((1.0f - q) * static_cast<float>(ratios.size() - 1))];
  }

  /// Every shown label under `root` reads at a contrast of 4.5:1 or better against what is behind
  /// it; the frame is then kept as the picture `shot`.
  void expectReadable(engine::SceneObject& root, const std::string& where, const std::string& shot) {
    constexpr float minimum = 4.5f;
    float lowest = 1e9f;
    std::string lowestText;
    for (engine::Text* t : root.getComponentsInChildren<engine::Text>()) {
      if (!t->object().activeInHierarchy() || t->text.empty() || t->color.a <= 0.0f) {
        continue;
      }
      int inked = 0;
      const float c = textContrast(*t, 0.9f, inked);
      EXPECT_GT(inked, 10) << where << ": \"" << t->text << "\" draws characters";
      EXPECT_GE(c, minimum) << where << ": \"" << t->text << "\" against what is behind it";
      if (c < lowest) {
        lowest = c;
        lowestText = t->text;
      }
    }
    // The figures the README quotes.
    std::printf("contrast %-28s lowest %5.1f:1  (\"%s\")\n", where.c_str(), static_cast<double>(lowest), lowestText.c_str());
    keep(shot);
  }

  SceneRefs refs;

 private:
  std::unique_ptr<engine::Window> m_window;
  std::unique_ptr<engine::Engine> m_engine;
  engine::RenderSystem* m_render = nullptr;
};

/// The share of pixels of a rectangle that differ clearly between two frames.
float changed(const Frame& a, const Frame& b, const std::array<int, 4>& box) {
  int n = 0;
  int total = 0;
  for (int y = box[1]; y < box[3]; ++y) {
    for (int x = box[0]; x < box[2]; ++x) {
      const Color p = a.at(x, y);
      const Color q = b.at(x, y);
      n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 0.1f ? 1 : 0;
      ++total;
    }
  }
  return total > 0 ? static_cast<float>(n) / static_cast<float>(total) : 0.0f;
}

void setState(engine::Selectable& s, VS state) {
  s.interactable = state != VS::Disabled;
  s.setHovered(state == VS::Hovered);
  s.setPressed(state == VS::Pressed);
  s.setFocused(state == VS::Focused);
}

/// Each of the control's five looks differs from every other in its rectangle, and a switch's on
/// from its off.
void expectLooksApart(Rig& rig, engine::SceneObject* o) {
  ASSERT_NE(o, nullptr);
  SCOPED_TRACE(o->name());
  engine::Selectable* s = o->getComponent<engine::Button>();
  if (s == nullptr) {
    s = o->getComponent<engine::Toggle>();
  }
  ASSERT_NE(s, nullptr);
  auto* look = o->getComponent<engine::ControlLook>();
  ASSERT_NE(look, nullptr) << "the control shows its state";
  const VS states[] = {VS::Normal, VS::Hovered, VS::Pressed, VS::Focused, VS::Disabled};
  std::vector<Frame> frames;
  for (const VS state : states) {
    setState(*s, state);
    look->refresh();
    frames.push_back(rig.shot());
  }
  setState(*s, VS::Normal);
  look->refresh();
  const auto box = rig.pixels(*o);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    for (std::size_t j = i + 1; j < frames.size(); ++j) {
      EXPECT_GT(changed(frames[i], frames[j], box), 0.03f) << "looks " << i << " and " << j << " are told apart";
    }
  }
  if (auto* toggle = o->getComponent<engine::Toggle>()) {
    const bool was = toggle->isOn();
    toggle->setIsOn(false, false);
    look->refresh();
    const Frame off = rig.shot();
    toggle->setIsOn(true, false);
    look->refresh();
    const Frame on = rig.shot();
    toggle->setIsOn(was, false);
    look->refresh();
    EXPECT_GT(changed(off, on, box), 0.03f) << "the switch looks different on and off";
  }
}

/// Each test draws the game's scene in a window of its own.
class InterfaceLook : public ::testing::Test {
 protected:
  /// Opens the rig at the size the pictures are taken at (TUMBLE_SHOTS_SIZE, WxH, default
  /// 540x960); false, with `m_why`, when no OpenGL window can be had.
  bool open() {
    int w = 540;
    int h = 960;
    if (const char* s = std::getenv("TUMBLE_SHOTS_SIZE")) {
      std::sscanf(s, "%dx%d", &w, &h);
    }
    return open(w, h);
  }
  bool open(int width, int height) { return rig.open(width, height, m_why); }

  Rig rig;
  std::string m_why;
};

TEST_F(InterfaceLook, EveryControlShowsEachOfItsStatesApartAndASwitchShowsOnAndOff) {
  // At one size whatever size the pictures are asked at: the looks are told apart in pixels.
  if (!open(540, 960)) {
    GTEST_SKIP() << "no display for OpenGL: " << m_why;
  }
  UIController& ui = rig.ui();
  UIStartMenuView& menu = *ui.MMainMenuView;
  menu.onClickSettings();
  rig.frames(20);  // past the panel's fade-in
  for (const char* name : {"m_btnShare", "rate", "settings", "SelectViewBtn", "rankind", "achievement"}) {
    expectLooksApart(rig, menu.object().find(name));
  }
  {
    // One picture with the looks side by side: share idle, rate hovered, settings pressed, balls
    // focused, awards disabled; sound switch on and focused, vibration off.
    const std::pair<const char*, VS> looks[] = {{"rate", VS::Hovered}, {"settings", VS::Pressed},
                                                {"SelectViewBtn", VS::Focused}, {"achievement", VS::Disabled}};
    for (const auto& [name, state] : looks) {
      setState(*menu.object().find(name)->getComponent<engine::Button>(), state);
    }
    menu.m_sfxMute->setIsOn(true, false);
    menu.m_sfxMute->setFocused(true);
    for (auto* look : menu.object().getComponentsInChildren<engine::ControlLook>()) {
      look->refresh();
    }
    rig.keep("looks");
    for (const auto& [name, state] : looks) {
      setState(*menu.object().find(name)->getComponent<engine::Button>(), VS::Normal);
    }
    menu.m_sfxMute->setIsOn(false, false);
    menu.m_sfxMute->setFocused(false);
  }
  expectLooksApart(rig, &menu.m_sfxMute->object());
  expectLooksApart(rig, &menu.m_vibroMute->object());
  menu.onClickSettings();

  ui.MUiMaskView->Show(true);
  rig.frames(20);
  for (const char* name : {"Core/Stars/star1", "Core/rate", "Core/close"}) {
    expectLooksApart(rig, ui.MUiMaskView->object().find(name));
  }
  ui.MUiMaskView->Hide();

  ui.ShowSelectView();
  rig.frames(20);
  // A ball entry is a switch of a group: chosen or not.
  expectLooksApart(rig, ui.MUISelectView->object().find("Core/Balls/ball0"));
  expectLooksApart(rig, &ui.MUISelectView->Close->object());
}

TEST_F(InterfaceLook, TheDisplayReadsOnEveryPalette) {
  if (!open()) {
    GTEST_SKIP() << "no display for OpenGL: " << m_why;
  }
  UIController& ui = rig.ui();
  const int palettes = static_cast<int>(PaletteCatalog::all().size());
  ASSERT_GE(palettes, 8);
  for (int level = 1; level <= palettes; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GlobalDataCenter::Instance().setLevel(level);
    rig.refs.game->Restart();
    ui.ShowMainMenu(false);
    UISettingView& hud = *ui.MUiSettingView;
    hud.UpdateUI(0.45f, 37 * level);
    rig.frames(15);
    // A streak charging the meter, so the ring shows over the palette too.
    for (int i = 0; i < 10; ++i) {
      rig.refs.game->fire()->onKillBrick();
    }
    rig.frames(4);
    rig.expectReadable(hud.object(), "display, palette " + std::to_string(level), "hud-palette" + std::to_string(level));
  }
  {
    // A full meter: fire mode, the ring burning red; then the meter running low.
    UISettingView& hud = *ui.MUiSettingView;
    FireBallProc& fire = *rig.refs.game->fire();
    for (int i = 0; i < 60 && !fire.IsFire(); ++i) {
      fire.onKillBrick();
    }
    ASSERT_TRUE(fire.IsFire());
    rig.frames(4);
    EXPECT_TRUE(hud.m_circleBar->activeInHierarchy()) << "the ring shows while burning";
    rig.expectReadable(hud.object(), "display in fire mode", "hud-fire");
  }
}

TEST_F(InterfaceLook, EveryScreenAndStateReadsAgainstWhatIsBehindIt) {
  if (!open()) {
    GTEST_SKIP() << "no display for OpenGL: " << m_why;
  }
  UIController& ui = rig.ui();
  UIStartMenuView& menu = *ui.MMainMenuView;

  rig.frames(15);  // past the screen's fade-in
  rig.expectReadable(menu.object(), "start menu", "menu");
  menu.onClickSettings();
  for (const bool on : {false, true}) {
    menu.m_sfxMute->setIsOn(on, false);
    menu.m_vibroMute->setIsOn(on, false);
    rig.frames(15);
    rig.expectReadable(*menu.m_settings, on ? "settings, switches on" : "settings, switches off", on ? "settings-on" : "settings-off");
  }
  menu.m_sfxMute->setIsOn(false, false);
  menu.m_vibroMute->setIsOn(false, false);
  menu.m_settings->setActive(false);

  // Game over with each offer: restart only, the video continue, the share continue.
  ui.ShowMainMenu(false);
  ui.ShowGameOver(false, 37);
  UIGameFailView& fail = *ui.MUiGameFailView;
  rig.frames(100);  // the count-up and "no thanks" have shown
  rig.expectReadable(fail.object(), "game over, restart", "gameover-restart");
  for (const bool video : {true, false}) {
    fail.m_restart->setActive(false);
    fail.m_continue->setActive(true);
    fail.videoContinueBtn->object().setActive(video);
    fail.ShareContinueBtn->object().setActive(!video);
    fail.m_txtTimer->text = "5";
    fail.ShareTime->text = "5";
    rig.frames(2);
    rig.expectReadable(fail.object(), video ? "game over, video offer" : "game over, share offer", video ? "gameover-video" : "gameover-share");
  }
  fail.Hide();

  GlobalDataCenter::Instance().setLevel(5);
  ui.ShowWin(5);
  rig.frames(15);
  rig.expectReadable(ui.MUiGameWinView->object(), "level complete", "win");
  ui.MUiGameWinView->Hide();

  ui.MUiMaskView->Show(true);
  rig.frames(2);
  ui.MUiMaskView->ToggleOnClick(2);
  rig.frames(15);
  rig.expectReadable(ui.MUiMaskView->object(), "rate us", "rateus");
  ui.MUiMaskView->Hide();

  GlobalDataCenter::Instance().setLevel(13);
  ui.MUISelectView->RefreshOpenLevel();
  ui.ShowSelectView();
  rig.frames(15);
  rig.expectReadable(ui.MUISelectView->object(), "ball selection", "balls");
  ui.MUISelectView->Hide();
}

TEST_F(InterfaceLook, HouseCardsBoardsAndTheCopiedNoteRead) {
  if (!open()) {
    GTEST_SKIP() << "no display for OpenGL: " << m_why;
  }
  engine::NativeAdSettings settings;
  settings.placements = {{11, engine::AdPlacementKind::Interstitial}, {21, engine::AdPlacementKind::Rewarded}};
  settings.shareClasses = {"Share"};
  settings.shareText = "I smashed 37 rings";
  settings.loadSeconds = 0.0;
  engine::HouseAdSide side(rig.e(), settings);
  side.call("request", {std::int32_t{11}});
  side.call("request", {std::int32_t{21}});
  side.tick(rig.e());
  engine::Scene& scene = rig.e().scene();
  auto card = [&](const std::string& what, const std::string& shot) {
    rig.frames(15);
    side.tick(rig.e());
    engine::SceneObject* root = scene.find(engine::HouseAdSide::kCardName);
    ASSERT_NE(root, nullptr) << what << " shows a card";
    rig.expectReadable(*root, what, shot);
  };
  rig.ui().ShowMainMenu(false);
  side.call("ShowAD", {std::int32_t{11}});
  card("the house interstitial", "house-interstitial");
  engine::SceneObject* close = scene.find(engine::HouseAdSide::kCardName)->find("Close");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(engine::EventSystem::of(rig.e()).click(*close));
  rig.frames(2);
  side.call("ShowAD", {std::int32_t{21}});
  card("the house video", "house-video");
  engine::SceneObject* skip = scene.find(engine::HouseAdSide::kCardName)->find("Skip");
  ASSERT_NE(skip, nullptr);
  ASSERT_TRUE(engine::EventSystem::of(rig.e()).click(*skip));
  rig.frames(2);
  rig.ui().ShowMainMenu(true);
  for (const char* board : {"showRanking", "showAchievement"}) {
    if (engine::SceneObject* open = scene.find(engine::HouseAdSide::kCardName)) {
      scene.destroy(*open);
    }
    side.call(board, {});
    card(board, board == std::string("showRanking") ? "board-ranking" : "board-awards");
  }
  if (engine::SceneObject* open = scene.find(engine::HouseAdSide::kCardName)) {
    scene.destroy(*open);
  }

  // A share that copies its line says so for a moment, then the note goes by itself.
  side.findClass("Share")->callStatic("startShareFB", {});
  rig.frames(2);
  engine::SceneObject* note = scene.find(engine::HouseAdSide::kNoteName);
  if (note == nullptr) {
    GTEST_SKIP() << "no clipboard here, so no share was copied";
  }
  rig.expectReadable(*note, "the copied note", "share-copied");
  rig.frames(120);
  side.tick(rig.e());
  rig.frames(1);
  EXPECT_EQ(scene.find(engine::HouseAdSide::kNoteName), nullptr) << "the note goes by itself";
}

}  // namespace
