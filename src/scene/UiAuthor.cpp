// The interface as authored: the play field with its relay at the bottom, the heads-up display,
// then the screens (start menu, game-over, level-complete, rate-us, ball selection), each later
// one drawn over the earlier. Screens other than the start menu lie on a dimmed full-screen panel
// that takes presses, so the play field does not see them. The level background picture lies over
// the palette backdrop, behind the column.
#include "scene/UiAuthor.h"

#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventTrigger.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/render/UIElement.h"
#include "engine/ui/UiKit.h"
#include "flow/GameController.h"
#include "flow/IPointerEventHandler.h"
#include "scene/BallSkinCatalog.h"
#include "scene/PictureOnShow.h"
#include "scene/UiPictureBuilder.h"
#include "state/GlobalDataCenter.h"
#include "ui/SelectItem.h"
#include "ui/UIController.h"
#include "ui/UIGameFailView.h"
#include "ui/UIGameWinView.h"
#include "ui/UIMaskView.h"
#include "ui/UISelectBallView.h"
#include "ui/UISettingView.h"
#include "ui/UIStartMenuView.h"

#include <algorithm>
#include <string>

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
  static constexpr Color kPanel{0.13f, 0.12f, 0.2f, 0.96f};
  static constexpr Color kTile{1.0f, 1.0f, 1.0f, 0.1f};
  static constexpr Color kLock{0.05f, 0.05f, 0.1f, 0.8f};
  /// A star not chosen: white at the alpha the dialog dims unrated stars to.
  static constexpr Color kStarOff{1.0f, 1.0f, 1.0f, 0.36f};
  /// The background picture over the backdrop: white, faint enough that the palette shows.
  static constexpr Color kBackPicture{1.0f, 1.0f, 1.0f, 0.11f};
};

/// Generated pictures' sizes, pixels.
constexpr int kStarPixels = 96;
constexpr int kBallIconPixels = 96;  // about the size an entry shows it at on a 960-pixel-high screen
constexpr int kBackPixels = 256;
/// Times the background pattern repeats across and down a portrait screen.
constexpr float kBackTilesAcross = 2.0f;
constexpr float kBackTilesDown = 3.5f;

engine::SpritePtr spriteOf(engine::Texture texture) {
  return std::make_shared<const engine::Sprite>(
      engine::Sprite::whole(std::make_shared<const engine::Texture>(std::move(texture))));
}

/// The layout's shorthand over engine::UiKit, with this interface's colours as defaults.
class Builder {
 public:
  explicit Builder(engine::Scene& scene) : m_scene(scene) {}

  SceneObject& element(SceneObject& parent, const char* name, Rect r, bool takesPresses = false) {
    return engine::UiKit::element(m_scene, &parent, name, r, takesPresses);
  }
  engine::Image& image(SceneObject& parent, const char* name, Rect r, Color c, bool takesPresses = false) {
    return engine::UiKit::image(m_scene, &parent, name, r, c, takesPresses);
  }
  /// `size` is a share of the screen's height.
  engine::Text& text(SceneObject& parent, const char* name, Rect r, std::string s, float size, Color c = UiPalette::kText) {
    return engine::UiKit::text(m_scene, parent, name, r, std::move(s), size, c);
  }
  engine::Button& button(SceneObject& parent, const char* name, Rect r, std::string label,
                         Color c = UiPalette::kButton) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().color = c;
    auto& b = o.addComponent<engine::Button>();
    text(o, "Label", r, label, labelSize(r, label), UiPalette::kButtonText);
    return b;
  }
  engine::Toggle& toggle(SceneObject& parent, const char* name, Rect r, std::string label) {
    SceneObject& o = element(parent, name, r, true);
    o.addComponent<engine::Image>().color = UiPalette::kButton;
    auto& t = o.addComponent<engine::Toggle>();
    text(o, "Label", r, label, labelSize(r, label), UiPalette::kButtonText);
    return t;
  }
  engine::Image& picture(SceneObject& parent, const char* name, Rect r, engine::SpritePtr sprite, Color c) {
    engine::Image& img = image(parent, name, r, c);
    img.sprite = std::move(sprite);
    return img;
  }
  /// A label's size that fits its control: under half its height, and narrow enough for the text
  /// (a bold capital is about 0.62 of its height wide; a portrait screen is 540 by 960).
  static float labelSize(const Rect& r, const std::string& label) {
    constexpr float kGlyphWidth = 0.62f;
    constexpr float kAspect = 540.0f / 960.0f;
    const float fitWidth = 0.9f * r.w * kAspect / (kGlyphWidth * static_cast<float>(std::max<std::size_t>(label.size(), 1)));
    return std::min(r.h * 0.45f, fitWidth);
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
  hud.m_imgCircleBar->sprite = std::make_shared<const engine::Sprite>(
      engine::Sprite::whole(std::make_shared<const engine::Texture>(engine::Texture::ring("fire ring", 128, 0.28f))));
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

UIMaskView& buildRateUs(Builder& b, SceneObject& canvas) {
  SceneObject& root = b.screen(canvas, "RateUs", false);
  auto& dialog = root.addComponent<UIMaskView>();
  SceneObject& core = b.element(root, "Core", {0.08f, 0.28f, 0.84f, 0.44f}, true);
  core.addComponent<engine::Image>().color = UiPalette::kPanel;
  dialog.m_core = &core;
  b.text(core, "Title", {0.1f, 0.31f, 0.8f, 0.06f}, "ENJOYING TUMBLE ORB?", 0.034f);
  b.text(core, "Ask", {0.1f, 0.38f, 0.8f, 0.04f}, "TAP THE STARS TO RATE US", 0.024f);

  // Each star: a dim star that takes the press, and its gold mark (first child) over it.
  const engine::SpritePtr star = spriteOf(UiPictureBuilder::star(kStarPixels));
  SceneObject& stars = b.element(core, "Stars", {0.15f, 0.45f, 0.7f, 0.07f});
  dialog.m_stars = &stars;
  constexpr float kStarW = 0.124f;
  constexpr float kStarGap = 0.02f;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "star" + std::to_string(i + 1);
    const Rect r{0.15f + static_cast<float>(i) * (kStarW + kStarGap), 0.45f, kStarW, 0.07f};
    SceneObject& o = b.element(stars, name.c_str(), r, true);
    auto& img = o.addComponent<engine::Image>();
    img.sprite = star;
    img.color = UiPalette::kStarOff;
    o.addComponent<engine::Button>();
    b.picture(o, "Mark", r, star, UiPalette::kButton).object().setActive(false);
  }
  dialog.m_btnRateUs = &b.button(core, "rate", {0.28f, 0.56f, 0.44f, 0.07f}, "RATE");
  b.button(core, "close", {0.34f, 0.655f, 0.32f, 0.045f}, "NOT NOW", UiPalette::kQuiet)
      .addListener([&dialog] { dialog.onClickClose(); });
  return dialog;
}

UISelectBallView& buildSelectBall(Builder& b, SceneObject& canvas, engine::Scene& scene) {
  SceneObject& root = b.screen(canvas, "SelectBall", false);
  auto& view = root.addComponent<UISelectBallView>();
  SceneObject& core = b.element(root, "Core", {0.08f, 0.1f, 0.84f, 0.84f}, true);
  core.addComponent<engine::Image>().color = UiPalette::kPanel;
  b.text(core, "Title", {0.1f, 0.13f, 0.8f, 0.06f}, "CHOOSE YOUR BALL", 0.04f);

  // Three entries a row, four rows; an entry is square on a portrait screen.
  SceneObject& grid = scene.create("Balls", &core);
  auto& group = grid.addComponent<engine::ToggleGroup>();
  constexpr float kW = 0.24f;
  constexpr float kH = 0.135f;
  constexpr float kGapX = 0.02f;
  constexpr float kGapY = 0.02f;
  constexpr float kLeft = 0.12f;
  constexpr float kTop = 0.22f;
  // The entry that is on at first is the ball the player wears.
  const int worn = GlobalDataCenter::Instance().GetParamInt("SelectBall", 0);
  const auto& skins = BallSkinCatalog::all();
  for (int i = 0; i < UISelectBallView::kBalls; ++i) {
    const std::string name = "ball" + std::to_string(i);
    const Rect r{kLeft + static_cast<float>(i % 3) * (kW + kGapX), kTop + static_cast<float>(i / 3) * (kH + kGapY), kW,
                 kH};
    SceneObject& entry = b.element(grid, name.c_str(), r, true);
    entry.addComponent<engine::Image>().color = UiPalette::kTile;
    auto& toggle = entry.addComponent<engine::Toggle>();
    toggle.group = &group;
    toggle.graphic = &b.image(entry, "Chosen", r, UiPalette::kButton).object();
    auto& item = entry.addComponent<SelectItem>();
    item.ID = i;
    if (static_cast<std::size_t>(i) < skins.size()) {
      const Rect icon{r.x + r.w * 0.12f, r.y + r.h * 0.12f, r.w * 0.76f, r.h * 0.76f};
      // Drawn when the screen first opens: most runs never open it.
      engine::Image& picture = b.picture(entry, "Icon", icon, nullptr, engine::Color::white());
      picture.object().addComponent<PictureOnShow>().make = [&skin = skins[static_cast<std::size_t>(i)]] {
        return UiPictureBuilder::ballIcon(skin, kBallIconPixels);
      };
    }
    toggle.setIsOn(i == worn, false);
    // The lock covers the whole entry and takes its presses until the ball is available.
    SceneObject& lock = b.element(entry, "Lock", r, true);
    lock.addComponent<engine::Image>().color = UiPalette::kLock;
    lock.addComponent<engine::Button>();  // takes the click, so it never reaches the toggle below
    b.text(lock, "Level", r, "LEVEL", 0.03f);
    view.openObj.push_back(&lock);
  }
  view.Close = &b.button(core, "Close", {0.3f, 0.85f, 0.4f, 0.06f}, "DONE");
  return view;
}

/// The level background picture: a faint, tiled pattern over the palette backdrop and behind the
/// column, drawn as a full-view sprite so the column and ball are never veiled by it.
void buildBackground(engine::Scene& scene, UIController& hub) {
  hub.BackGround = UiPictureBuilder::backgrounds(kBackPixels);
  SceneObject& o = scene.create("BackTexture");
  auto& picture = o.addComponent<engine::SpriteRenderer>();
  picture.fullScreen = true;
  picture.castShadows = false;
  picture.receiveShadows = false;
  picture.sortingOrder = 1;  // after the palette backdrop, in the same queue
  const engine::TexturePtr& first = hub.BackGround.front().get();
  engine::Sprite tiled = engine::Sprite::whole(first);
  tiled.rect = {0.0f, 0.0f, static_cast<float>(first->width) * kBackTilesAcross,
                static_cast<float>(first->height) * kBackTilesDown};
  picture.sprite = std::make_shared<const engine::Sprite>(tiled);
  engine::MaterialPtr m = engine::makeMaterial("BackPicture", engine::Shader::Unlit, engine::BlendMode::Alpha);
  m->setColor(UiPalette::kBackPicture);
  m->mainTexture = first;
  m->depthWrite = false;
  m->cullBackFaces = false;
  picture.setSharedMaterial(std::move(m));
  hub.BackTexture = &picture;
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
  refs.ui->MUiMaskView = &buildRateUs(b, *refs.canvas);
  refs.ui->MUISelectView = &buildSelectBall(b, *refs.canvas, scene);
  buildBackground(scene, *refs.ui);
  refs.ui->m_txtDebug = &b.text(*refs.canvas, "DebugText", {0.02f, 0.6f, 0.96f, 0.38f}, "", 0.012f, UiPalette::kQuiet);
  refs.ui->m_txtDebug->alignment = engine::Text::Alignment::Left;
  refs.ui->m_txtDebug->object().setActive(false);  // on-screen diagnostics stay hidden in play
  hubObject.setActive(true);

  UIController* ui = refs.ui;
  refs.snapshot.emplace_back("hud", [&hud] { return hud.Snapshot(); });
  refs.snapshot.emplace_back("screens", [ui] { return ui->ScreensSnapshot(); });
  refs.snapshot.emplace_back("background", [ui] { return ui->BackgroundSnapshot(); });
}
