// House ads, clipboard shares and the local board, drawn with the engine's interface elements.
#include "engine/native/HouseAdSide.h"

#include "engine/ui/Button.h"
#include "engine/ui/CancelTrigger.h"
#include "engine/ui/ControlFace.h"
#include "engine/native/CallbackClass.h"
#include "engine/platform/Clipboard.h"
#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/native/NativeBridge.h"
#include "engine/render/Text.h"
#include "engine/ui/UiKit.h"

#include <cmath>

namespace engine {
namespace {

// Plays the part of an ad service with cards of its own. A placement goes round in a circle:
// request() sets when its load ends, tick() marks it loaded and reports to the proxy from
// ADSDKInit, show() spends the load, and a banner's show() or another ad's close() starts the
// next. Interstitials, videos and boards share the card in m_card, while m_showing holds the
// placement whose ad is up, or 0. Loads, the countdown and the end of a note depend on regular
// calls of tick(); their times are real seconds, so pausing game time does not hold them up.
constexpr Color kDim{0.02f, 0.02f, 0.06f, 0.86f};
constexpr Color kCard{0.12f, 0.13f, 0.22f, 1.0f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kQuiet{0.78f, 0.8f, 0.88f, 1.0f};
constexpr Color kControl{1.0f, 0.78f, 0.18f, 1.0f};
constexpr Color kControlText{0.12f, 0.1f, 0.16f, 1.0f};
constexpr Color kBarBack{1.0f, 1.0f, 1.0f, 0.2f};
constexpr Color kBar{0.35f, 0.85f, 1.0f, 1.0f};

// Rectangles are x, y, width and height. A child's place is given in the same numbers as its
// parent's, not relative to it: the banner's text takes kBannerRect itself.
constexpr Rect kCardRect{0.08f, 0.22f, 0.84f, 0.52f};
constexpr Rect kTagRect{0.12f, 0.24f, 0.76f, 0.03f};
constexpr Rect kTitleRect{0.12f, 0.29f, 0.76f, 0.08f};
constexpr Rect kBodyRect{0.12f, 0.39f, 0.76f, 0.2f};
constexpr Rect kBarRect{0.16f, 0.6f, 0.68f, 0.015f};
constexpr Rect kCountdownRect{0.12f, 0.62f, 0.76f, 0.03f};
constexpr Rect kControlRect{0.3f, 0.66f, 0.4f, 0.06f};
constexpr Rect kBannerRect{0.0f, 0.94f, 1.0f, 0.06f};
constexpr Rect kNoteRect{0.2f, 0.46f, 0.6f, 0.06f};
/// How long the note that a share was copied stays up, real seconds.
constexpr double kNoteSeconds = 1.6;

/// The ad a load report carries.
class HouseAd final : public NativeObject {
 public:
  std::string_view className() const override { return "engine.HouseAd"; }
  NativeValue call(std::string_view, const NativeArgs&) override { return {}; }
};

template <class T>
const T* arg(const NativeArgs& args, std::size_t i) {
  return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

}  // namespace

// m_board reads the m_settings member because the parameter has been moved from by then, so
// m_settings has to be declared before m_board.
HouseAdSide::HouseAdSide(Engine& engine, NativeAdSettings settings)
    : m_engine(engine),
      m_settings(std::move(settings)),
      m_adObject(std::make_shared<HouseAd>()),
      m_board(m_settings.recordsFile, m_settings.boardFile, engine.log()) {
  for (const auto& [id, kind] : m_settings.placements) {
    m_placements[id].kind = kind;
  }
  for (const std::string& name : m_settings.shareClasses) {
    // The handler keeps a bare this, so the class must not be called after this object is gone.
    m_shareClasses[name] = std::make_shared<CallbackClass>(name, [this](std::string_view method, const NativeArgs& a) {
      const auto* first = arg<std::string>(a, 0);
      const auto* second = arg<std::string>(a, 1);
      if (method == "startShareFB") {
        share(m_settings.shareText);
      } else if (method == "startShareMessenger" && first != nullptr) {
        share(*first + (second != nullptr ? "\n" + *second : std::string()));
      }
      return NativeValue{};
    });
  }
}

HouseAdSide::~HouseAdSide() = default;

// The first argument is read as an int32 up front, since several methods take a number there. A
// method that needs it and does not get it does nothing and answers an empty value; isLoadedAD
// answers false.
NativeValue HouseAdSide::call(std::string_view method, const NativeArgs& args) {
  const auto* id = arg<std::int32_t>(args, 0);
  if (method == "ADSDKInit") {
    m_proxy = args.empty() ? nullptr : asObject(args[0]);
  } else if (method == "request" && id != nullptr) {
    request(*id);
  } else if (method == "isLoadedAD") {
    const auto it = id != nullptr ? m_placements.find(*id) : m_placements.end();
    return it != m_placements.end() && it->second.loaded;
  } else if (method == "ShowAD" && id != nullptr) {
    show(*id);
  } else if (method == "removeBanner") {
    if (SceneObject* banner = m_banner.get()) {
      m_engine.scene().destroy(*banner);
    }
  } else if (method == "showRanking") {
    showBoard("RANKING", m_board.rankingLines());
  } else if (method == "showAchievement") {
    showBoard("ACHIEVEMENTS", m_board.awardLines());
  } else if (method == "submitScore") {
    const auto* level = arg<std::int32_t>(args, 1);
    if (id != nullptr) {
      m_board.submitScore(*id, level != nullptr ? *level : 0, LocalBoard::today());
    }
  } else if (method == "unlockAchievement") {
    const auto* key = arg<std::string>(args, 0);
    const auto* title = arg<std::string>(args, 1);
    if (key != nullptr) {
      m_board.unlock(*key, title != nullptr ? *title : *key, LocalBoard::today());
    }
  }
  // "addBanner" and "showVibratorNoDelay": the desktop shows banners by placement and buzzes
  // through the vibrator service.
  return {};
}

NativeClassPtr HouseAdSide::findClass(std::string_view name) {
  const auto it = m_shareClasses.find(name);
  return it != m_shareClasses.end() ? it->second : nullptr;
}

void HouseAdSide::request(int id) {
  const auto it = m_placements.find(id);
  if (it == m_placements.end()) {
    m_engine.log().debug("house ads: no placement {}", id);
    return;
  }
  // A negative loadsAt means no load is under way, so repeated requests neither restart a running
  // load nor replace a finished one.
  if (!it->second.loaded && it->second.loadsAt < 0.0) {
    it->second.loadsAt = m_engine.time().realtime() + m_settings.loadSeconds;
  }
}

void HouseAdSide::tick(Engine& engine) {
  const double now = engine.time().realtime();
  for (auto& [id, p] : m_placements) {
    if (p.loadsAt >= 0.0 && now >= p.loadsAt) {
      // State is settled before the report, so a receiver asking isLoadedAD straight away gets
      // true.
      p.loadsAt = -1.0;
      p.loaded = true;
      NativeBridge::deliver(engine, m_proxy, "onAdLoadWithPos", {m_adObject, std::int32_t{id}});
    }
  }
  if (SceneObject* note = m_note.get(); note != nullptr && now >= m_noteEndsAt) {
    engine.scene().destroy(*note);
    m_note.reset();
  }
  // m_countdown is set only for a video. The card's handle is checked too, since the bare pointers
  // lead into the card and must not be used once it is destroyed.
  if (m_showing != 0 && m_countdown != nullptr && m_card.get() != nullptr) {
    const double left = m_videoEndsAt - now;
    if (left > 0.0) {
      // Rounded up, so 4.2 seconds left reads 5 and the count never shows 0.
      m_countdown->text = "REWARD IN " + std::to_string(static_cast<int>(std::ceil(left))) + " S";
      // With 2 seconds left of 5 the bar stands at 1 - 2/5 = 0.6. A video length of 0 never gets
      // here, as no time is left then.
      m_progress->fillAmount = static_cast<float>(1.0 - left / m_settings.videoSeconds);
    } else {
      m_countdown->text = "REWARD EARNED";
      m_progress->fillAmount = 1.0f;
      m_controlLabel->text = "CLOSE";
    }
  }
}

// Replaces an open card without going through close(), so only a board may be up when it is
// called; show() and showBoard() see to that by returning early while an ad is up.
SceneObject& HouseAdSide::openCard(const std::string& tag, const std::string& title) {
  Scene& scene = m_engine.scene();
  if (SceneObject* old = m_card.get()) {
    scene.destroy(*old);
  }
  SceneObject& root = UiKit::image(scene, nullptr, kCardName, Rect{}, kDim, true).object();
  UiKit::image(scene, &root, "Card", kCardRect, Color::white()).drawn = ControlFace::panel(kCard);
  UiKit::text(scene, root, "Tag", kTagRect, tag, 0.018f, kQuiet);
  UiKit::text(scene, root, "Title", kTitleRect, title, 0.04f, kText);
  // Escape or gamepad B closes the card as its control does (a video closed early earns nothing).
  root.addComponent<CancelTrigger>().onCancelled = [this] {
    close();
    return true;
  };
  m_card = Handle<SceneObject>(&root);
  // These pointed into the card just replaced. A video sets them again after openCard(), never
  // before.
  m_countdown = nullptr;
  m_controlLabel = nullptr;
  m_progress = nullptr;
  return root;
}

void HouseAdSide::show(int id) {
  const auto it = m_placements.find(id);
  if (it == m_placements.end() || !it->second.loaded) {
    m_engine.log().debug("house ads: placement {} is not loaded", id);
    return;
  }
  // Checked before the load is spent, so a refused ad stays loaded.
  if (m_showing != 0) {
    return;  // one ad at a time
  }
  Placement& p = it->second;
  p.loaded = false;
  Scene& scene = m_engine.scene();
  if (p.kind == AdPlacementKind::Banner) {
    // A banner does not go through close(), so its next load starts at once.
    p.loadsAt = m_engine.time().realtime() + m_settings.loadSeconds;
    if (m_banner.get() == nullptr) {
      SceneObject& strip = UiKit::image(scene, nullptr, kBannerName, kBannerRect, kCard).object();
      UiKit::text(scene, strip, "Text", kBannerRect, "TUMBLE ORB  -  ONE FINGER, ENDLESS COLUMNS", 0.022f, kText);
      m_banner = Handle<SceneObject>(&strip);
    }
    return;
  }
  m_showing = id;
  if (p.kind == AdPlacementKind::Interstitial) {
    SceneObject& root = openCard("HOUSE AD", "SPIN. DROP. SMASH.");
    UiKit::text(scene, root, "Body", kBodyRect, "NEW COLUMNS EVERY LEVEL\nFIRE MODE BURNS THROUGH WALLS", 0.026f, kText);
    Button& control = UiKit::button(scene, root, "Close", kControlRect, "CLOSE", kControl, kControlText);
    control.addListener([this] { close(); });
    return;
  }
  SceneObject& root = openCard("HOUSE VIDEO", "WATCH TO CONTINUE");
  UiKit::text(scene, root, "Body", kBodyRect, "HOLD TO DRIVE\nRELEASE BEFORE THE WALLS", 0.03f, kText);
  UiKit::image(scene, &root, "BarBack", kBarRect, kBarBack);
  m_progress = &UiKit::image(scene, &root, "Bar", kBarRect, kBar);
  m_progress->fillAmount = 0.0f;
  m_countdown = &UiKit::text(scene, root, "Countdown", kCountdownRect, "", 0.022f, kQuiet);
  Button& control = UiKit::button(scene, root, "Skip", kControlRect, "SKIP", kControl, kControlText);
  m_controlLabel = control.object().find("Label")->getComponent<Text>();
  control.addListener([this] { close(); });
  m_videoEndsAt = m_engine.time().realtime() + m_settings.videoSeconds;
  // Fills in the countdown at once instead of leaving it blank until the next tick; this needs
  // m_videoEndsAt, set just above.
  tick(m_engine);
}

// Shared end of interstitials, videos and boards, from the button or the cancel trigger. The id,
// the kind and the outcome are read first because the lines below clear the fields they come from.
void HouseAdSide::close() {
  const int id = m_showing;
  const bool video = m_progress != nullptr;
  const bool earned = video && m_engine.time().realtime() >= m_videoEndsAt;
  m_showing = 0;
  if (const auto it = m_placements.find(id); it != m_placements.end()) {
    it->second.loadsAt = m_engine.time().realtime() + m_settings.loadSeconds;  // the next one loads
  }
  if (SceneObject* card = m_card.get()) {
    m_engine.scene().destroy(*card);
  }
  m_card.reset();
  m_countdown = nullptr;
  m_controlLabel = nullptr;
  m_progress = nullptr;
  if (video) {
    // Sent last, when m_showing is already 0 and the card is let go, so a receiver may ask for
    // another ad. Interstitials and boards report nothing.
    NativeBridge::deliver(m_engine, m_proxy, earned ? "onAdRewarded" : "onAdDontRewarded", {std::int32_t{id}});
  }
}

// m_showing stays 0 for a board, so an ad shown meanwhile takes its place.
void HouseAdSide::showBoard(const std::string& title, const std::vector<std::string>& entries) {
  if (m_showing != 0) {
    return;  // an ad is up
  }
  std::string lines;
  for (const std::string& line : entries) {
    lines += (lines.empty() ? "" : "\n") + line;
  }
  Scene& scene = m_engine.scene();
  SceneObject& root = openCard("THIS COMPUTER", title);
  UiKit::text(scene, root, "Body", kBodyRect, lines.empty() ? "NO ENTRIES YET" : lines, 0.022f, kText);
  Button& control = UiKit::button(scene, root, "Close", kControlRect, "CLOSE", kControl, kControlText);
  control.addListener([this] { close(); });
}

void HouseAdSide::showNote(const std::string& text) {
  Scene& scene = m_engine.scene();
  // A second share within 1.6 seconds replaces the note and starts its time anew.
  if (SceneObject* old = m_note.get()) {
    scene.destroy(*old);
  }
  // Lets presses through: a note never stands between the player and the game.
  SceneObject& note = UiKit::image(scene, nullptr, kNoteName, kNoteRect, Color::white()).object();
  note.getComponent<Image>()->drawn = ControlFace::panel(kCard);
  UiKit::text(scene, note, "Text", {kNoteRect.x, kNoteRect.y, kNoteRect.w, kNoteRect.h * 0.9f}, text, 0.024f, kText);
  m_note = Handle<SceneObject>(&note);
  m_noteEndsAt = m_engine.time().realtime() + kNoteSeconds;
}

void HouseAdSide::share(const std::string& text) {
  std::string error;
  // The result is kept for the later message too: ShareSuc on success, ShareFail otherwise. A
  // failed copy shows no note, only a log line.
  const bool ok = Clipboard::setText(text, error);
  if (!ok) {
    m_engine.log().info("house ads: share not copied ({})", error);
  } else {
    showNote("COPIED TO CLIPBOARD");
  }
  // The share code reports back later, never inside the game's own call.
  m_engine.post([this, ok] { NativeBridge::sendMessage(m_engine, m_settings.shareTarget, ok ? "ShareSuc" : "ShareFail", ""); });
}

}  // namespace engine
