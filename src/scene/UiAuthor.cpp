// The interface as authored: the play field with its relay at the bottom, the heads-up display,
// then the screens (start menu, game-over, level-complete, ball selection), each later one drawn
// over the earlier. Screens other than the start menu lie on a dimmed full-screen panel that takes
// presses, so the play field does not see them.
#include "scene/UiAuthor.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventTrigger.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UIElement.h"
#include "flow/GameController.h"
#include "flow/IPointerEventHandler.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UISelectView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::SceneObject;

/// The interface's colours: light text on the level's backdrop, one accent for controls.
struct UiPalette {
  static constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color kDim{0.05f, 0.05f, 0.1f, 0.72f};
  static constexpr Color kButton{1.0f, 0.78f, 0.18f, 1.0f};
  static constexpr Color kButtonText{0.12f, 0.1f, 0.16f, 1.0f};
  static constexpr Color kQuiet{1.0f, 1.0f, 1.0f, 0.22f};
  static constexpr Color kBarBack{1.0f, 1.0f, 1.0f, 0.25f};
  static constexpr Color kBar{1.0f, 1.0f, 1.0f, 0.95f};
  static constexpr Color kWarning{1.0f, 0.25f, 0.15f, 1.0f};
};

class Builder {
 public:
  /// Text sizes below are shares of the screen's height; labels take pixels at this height.
  static constexpr float kReferenceHeight = 960.0f;

  explicit Builder(engine::Scene& scene) : m_scene(scene) {}

  SceneObject& element(SceneObject& parent, const char* name, Rect r, bool takesPresses = false) {
    SceneObject& o = m_scene.create(name, &parent);
    auto& e = o.addComponent<engine::UIElement>();
    e.rect = r;
    e.raycastTarget = takesPresses;
    return o;
  }
  engine::Image& image(SceneObject& parent, const char* name, Rect r, Color c, bool takesPresses = false) {
    auto& img = element(parent, name, r, takesPresses).addComponent<engine::Image>();
    img.color = c;
    return img;
  }
  engine::Text& text(SceneObject& parent, const char* name, Rect r, std::string s, float size, Color c = UiPalette::kText) {
    auto& t = element(parent, name, r).addComponent<engine::Text>();
    t.text = std::move(s);
    t.fontSize = size * kReferenceHeight;
    t.color = c;
    return t;
  }
  engine::Button& button(SceneObject& parent, const char* name, Rect r, std::string label,
                         Color c = UiPalette::kButton) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().color = c;
    auto& b = o.addComponent<engine::Button>();
    text(o, "Label", r, std::move(label), r.h * 0.45f, UiPalette::kButtonText);
    return b;
  }
  engine::Toggle& toggle(SceneObject& parent, const char* name, Rect r, std::string label) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().color = UiPalette::kButton;
    auto& t = o.addComponent<engine::Toggle>();
    text(o, "Label", r, std::move(label), r.h * 0.45f, UiPalette::kButtonText);
    return t;
  }
  /// A screen: an inactive object with, unless `passThrough`, a dimmed panel that takes presses.
  SceneObject& screen(SceneObject& canvas, const char* name, bool passThrough) {
    SceneObject& o = passThrough ? m_scene.create(name, &canvas) : element(canvas, name, Rect{}, true);
    if (!passThrough) {
      o.addComponent<engine::Image>().color = UiPalette::kDim;
    }
    o.setActive(false);
    return o;
  }

 private:
  engine::Scene& m_scene;
};

UISettingView& buildHud(Builder& b, SceneObject& canvas, engine::Scene& scene) {
  SceneObject& root = scene.create("HUD", &canvas);
  auto& hud = root.addComponent<UISettingView>();
  SceneObject& core = scene.create("Core", &root);
  hud.m_core = &core;
  b.image(core, "BarBack", {0.2f, 0.055f, 0.6f, 0.018f}, UiPalette::kBarBack);
  hud.m_imgBar = &b.image(core, "Bar", {0.2f, 0.055f, 0.6f, 0.018f}, UiPalette::kBar);
  hud.m_imgBar->fillAmount = 0.0f;
  hud.m_txtNumL = &b.text(core, "NumL", {0.08f, 0.04f, 0.1f, 0.05f}, "1", 0.035f);
  hud.m_txtNumR = &b.text(core, "NumR", {0.82f, 0.04f, 0.1f, 0.05f}, "2", 0.035f);
  hud.m_txtScore = &b.text(root, "Score", {0.3f, 0.1f, 0.4f, 0.08f}, "0", 0.07f);
  hud.m_circleBar = &b.element(root, "FireRing", {0.42f, 0.19f, 0.16f, 0.09f});
  hud.m_imgCircleBar = &hud.m_circleBar->addComponent<engine::Image>();
  hud.m_imgCircleBar->fillAmount = 0.0f;
  hud.m_imgCircleBar->fillMethod = engine::Image::FillMethod::Radial360;
  hud.m_circleBar->setActive(false);
  hud.m_objWarning = &b.text(root, "FireWarning", {0.25f, 0.29f, 0.5f, 0.04f}, "FIRE IS FADING!", 0.03f,
                             UiPalette::kWarning)
                          .object();
  hud.m_objWarning->setActive(false);
  return hud;
}

UIStartMenuView& buildStartMenu(Builder& b, SceneObject& canvas) {
  // No blocker: presses between the menu's buttons reach the play field and start the run.
  SceneObject& root = b.screen(canvas, "StartMenu", true);
  auto& menu = root.addComponent<UIStartMenuView>();
  // Title and hint on a band above the buttons, clear of the ball at the top of the column.
  b.image(root, "Band", {0.0f, 0.73f, 1.0f, 0.14f}, UiPalette::kDim);
  b.text(root, "Title", {0.1f, 0.735f, 0.8f, 0.075f}, "TUMBLE ORB", 0.06f);
  b.text(root, "Hint", {0.05f, 0.815f, 0.9f, 0.04f}, "HOLD TO SMASH - RELEASE BEFORE WALLS", 0.022f);
  menu.m_btnShare = &b.button(root, "m_btnShare", {0.06f, 0.89f, 0.18f, 0.06f}, "SHARE");
  auto& rate = b.button(root, "rate", {0.3f, 0.89f, 0.18f, 0.06f}, "RATE");
  auto& settings = b.button(root, "settings", {0.54f, 0.89f, 0.18f, 0.06f}, "SET");
  menu.SelectViewBtn = &b.button(root, "SelectViewBtn", {0.78f, 0.89f, 0.16f, 0.06f}, "BALLS");
  SceneObject& panel = b.element(root, "SettingsPanel", {0.5f, 0.7f, 0.46f, 0.17f}, true);
  panel.addComponent<engine::Image>().color = UiPalette::kDim;
  menu.m_settings = &panel;
  menu.m_sfxMute = &b.toggle(panel, "m_sfxMute", {0.53f, 0.72f, 0.4f, 0.06f}, "MUTE SOUND");
  menu.m_vibroMute = &b.toggle(panel, "m_vibroMute", {0.53f, 0.8f, 0.4f, 0.06f}, "NO VIBRATION");
  panel.setActive(false);
  rate.addListener([&menu] { menu.onClickRateUS(); });
  settings.addListener([&menu] { menu.onClickSettings(); });
  menu.m_sfxMute->addListener([&menu](bool) { menu.onClickMute(); });
  menu.m_vibroMute->addListener([&menu](bool) { menu.onClickVibro(); });
  return menu;
}

UIGameFailView& buildGameOver(Builder& b, SceneObject& canvas, UIController& hub) {
  SceneObject& root = b.screen(canvas, "GameOver", false);
  auto& fail = root.addComponent<UIGameFailView>();
  b.text(root, "Title", {0.1f, 0.18f, 0.8f, 0.08f}, "GAME OVER", 0.07f);
  fail.m_txtScores = &b.text(root, "Scores", {0.1f, 0.3f, 0.8f, 0.1f}, "0", 0.1f);
  b.text(root, "BestLabel", {0.1f, 0.42f, 0.8f, 0.04f}, "BEST", 0.03f);
  fail.m_txtBest = &b.text(root, "Best", {0.1f, 0.46f, 0.8f, 0.05f}, "0", 0.045f);

  SceneObject& cont = b.element(root, "Continue", {0.15f, 0.56f, 0.7f, 0.16f});
  fail.m_continue = &cont;
  fail.videoContinueBtn = &b.button(cont, "videoContinueBtn", {0.2f, 0.58f, 0.6f, 0.08f}, "WATCH TO CONTINUE");
  fail.m_txtTimer = &b.text(fail.videoContinueBtn->object(), "Timer", {0.2f, 0.67f, 0.6f, 0.05f}, "6", 0.04f);
  fail.ShareContinueBtn = &b.button(cont, "ShareContinueBtn", {0.2f, 0.58f, 0.6f, 0.08f}, "SHARE TO CONTINUE");
  fail.ShareTime = &b.text(fail.ShareContinueBtn->object(), "ShareTime", {0.2f, 0.67f, 0.6f, 0.05f}, "6", 0.04f);
  cont.setActive(false);

  SceneObject& restartGroup = b.element(root, "Restart", {0.2f, 0.6f, 0.6f, 0.1f});
  fail.m_restart = &restartGroup;
  b.button(restartGroup, "restart", {0.25f, 0.6f, 0.5f, 0.09f}, "RESTART").addListener([&hub] { hub.onClickRestart(); });
  restartGroup.setActive(false);

  auto& noThanks = b.button(root, "noThanks", {0.3f, 0.76f, 0.4f, 0.05f}, "NO THANKS", UiPalette::kQuiet);
  noThanks.addListener([&fail] { fail.onClickContinueCancel(); });
  fail.m_noThanks = &noThanks.object();
  fail.m_noThanks->setActive(false);
  fail.ShareBtn = &b.button(root, "ShareBtn", {0.35f, 0.86f, 0.3f, 0.06f}, "SHARE");
  fail.videoContinueBtn->addListener([&hub] { hub.onClickContinue(); });
  return fail;
}

UIGameWinView& buildWin(Builder& b, SceneObject& canvas, UIController& hub) {
  SceneObject& root = b.screen(canvas, "Win", false);
  auto& win = root.addComponent<UIGameWinView>();
  win.m_txtComplete = &b.text(root, "Complete", {0.1f, 0.25f, 0.8f, 0.16f}, "Level1\nCOMPLETED!", 0.07f);
  b.button(root, "next", {0.25f, 0.58f, 0.5f, 0.09f}, "NEXT").addListener([&hub] { hub.onClickNext(); });
  auto& share = b.button(root, "Share", {0.35f, 0.72f, 0.3f, 0.06f}, "SHARE");
  share.addListener([&win] { win.onClickInstagram(); });
  win.Share = &share.object();
  return win;
}

}  // namespace

void UiAuthor::build(engine::Engine& engine, SceneRefs& refs) {
  engine::Scene& scene = engine.scene();
  Builder b(scene);
  refs.canvas = &scene.create("Canvas");

  // The play field comes first among the canvas's children, so every screen lies above it.
  refs.playField = &b.element(*refs.canvas, "PlayField", Rect{}, true);
  refs.relay = &refs.playField->addComponent<IPointerEventHandler>();
  // A press on the play field also hides the start menu (onClick), after the relay has started
  // the drive.
  refs.playField->addComponent<engine::EventTrigger>().addPointerDown([](const engine::PointerEventData&) {
    if (GameController* game = GameController::Instance()) {
      game->onClick(true);
    }
  });

  UISettingView& hud = buildHud(b, *refs.canvas, scene);

  // The hub is made before the screens so they can bind to it; it starts after them.
  SceneObject& hubObject = scene.create("UI", refs.canvas);
  hubObject.setActive(false);
  refs.ui = &hubObject.addComponent<UIController>();
  refs.ui->MUiSettingView = &hud;
  refs.ui->MMainMenuView = &buildStartMenu(b, *refs.canvas);
  refs.ui->MUiGameFailView = &buildGameOver(b, *refs.canvas, *refs.ui);
  refs.ui->MUiGameWinView = &buildWin(b, *refs.canvas, *refs.ui);
  SceneObject& select = b.screen(*refs.canvas, "SelectBall", false);
  refs.ui->MUISelectView = &select.addComponent<UISelectView>();
  refs.ui->m_txtDebug = &b.text(*refs.canvas, "DebugText", {0.02f, 0.6f, 0.96f, 0.38f}, "", 0.012f, UiPalette::kQuiet);
  refs.ui->m_txtDebug->alignment = engine::Text::Alignment::Left;
  refs.ui->m_txtDebug->object().setActive(false);  // on-screen diagnostics stay hidden in play
  hubObject.setActive(true);

  UIController* ui = refs.ui;
  refs.snapshot.emplace_back("hud", [&hud] { return hud.Snapshot(); });
  refs.snapshot.emplace_back("screens", [ui] { return ui->ScreensSnapshot(); });
}
