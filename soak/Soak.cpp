// The soak: a long headless run in which the bot plays while random presses, key strokes and
// clicks on every control of every screen come in between, built with AddressSanitizer and
// UndefinedBehaviorSanitizer (scripts/soak). Every game minute it prints the live scene objects
// and the resident memory; it fails on growth after the first ten minutes and on a store that
// fails its integrity check. A sanitizer report ends the process with a non-zero code by itself.
//
//   tumbleorb-soak [--hours H] [--seed N] [--data-dir DIR]
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/StoreServices.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/SceneObject.h"
#include "state/GlobalDataCenter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

/// Every control of every screen, by SCREEN.NAME, as the input script's click command names them.
const std::vector<std::pair<std::string, std::string>>& controls() {
  static const std::vector<std::pair<std::string, std::string>> k = [] {
    std::vector<std::pair<std::string, std::string>> v{
        {"StartMenu", "m_btnShare"}, {"StartMenu", "m_sfxMute"}, {"StartMenu", "m_vibroMute"},
        {"StartMenu", "settings"}, {"StartMenu", "rate"}, {"StartMenu", "SelectViewBtn"},
        {"GameOver", "restart"}, {"GameOver", "videoContinueBtn"}, {"GameOver", "ShareContinueBtn"},
        {"GameOver", "noThanks"}, {"GameOver", "ShareBtn"}, {"Win", "next"}, {"Win", "Share"},
        {"RateUs", "rate"}, {"RateUs", "close"}, {"SelectBall", "Close"}};
    for (int i = 1; i <= 5; ++i) {
      v.emplace_back("RateUs", "star" + std::to_string(i));
    }
    for (int i = 0; i < 12; ++i) {
      v.emplace_back("SelectBall", "ball" + std::to_string(i));
    }
    return v;
  }();
  return k;
}

/// Resident memory of this process in megabytes.
double residentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

std::size_t countTree(const engine::SceneObject& o) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    n += countTree(*o.child(i));
  }
  return n;
}

struct Sample {
  double minute = 0.0;
  std::size_t objects = 0;
  std::size_t outsideColumn = 0;  ///< Live objects that are not part of the level's column.
  double rss = 0.0;
};

/// Random input on top of the bot: about one action every two seconds of game time.
class Prankster {
 public:
  explicit Prankster(std::uint64_t seed) : m_rng(seed) {}

  void beforeFrame(engine::Engine& e) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (unit(m_rng) > 1.0f / 120.0f) {
      return;
    }
    engine::Input& input = e.input();
    switch (std::uniform_int_distribution<int>(0, 3)(m_rng)) {
      case 0:
        input.queue({engine::InputEvent::Type::PointerDown, engine::Key::Space, {unit(m_rng), unit(m_rng)}});
        break;
      case 1:
        input.queue({engine::InputEvent::Type::PointerUp, engine::Key::Space, {unit(m_rng), unit(m_rng)}});
        break;
      case 2:
        input.queue({unit(m_rng) < 0.5f ? engine::InputEvent::Type::KeyDown : engine::InputEvent::Type::KeyUp,
                     engine::Key::Space, {}});
        break;
      default: {
        const auto& all = controls();
        const auto& [screen, name] = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(m_rng)];
        e.post([&e, screen = screen, name = name] {
          if (engine::SceneObject* control = app::ScriptPlayer::findControl(e, screen, name)) {
            engine::EventSystem::of(e).click(*control);  // a hidden control refuses, as it would a player
          }
        });
        break;
      }
    }
  }

 private:
  std::mt19937_64 m_rng;
};

int usage() {
  std::fputs("usage: tumbleorb-soak [--hours H] [--seed N] [--data-dir DIR]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double hours = 12.0;
  std::uint64_t seed = 1;
  std::string dataDir = "soak-data";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      return usage();
    }
    const std::string value = argv[++i];
    if (arg == "--hours") {
      hours = std::strtod(value.c_str(), nullptr);
    } else if (arg == "--seed") {
      seed = std::strtoull(value.c_str(), nullptr, 10);
    } else if (arg == "--data-dir") {
      dataDir = value;
    } else {
      return usage();
    }
  }
  if (!(hours > 0.0 && hours <= 1000.0)) {
    return usage();
  }

  app::Options options;
  options.headless = true;
  options.autoplay = true;
  options.seconds = hours * 3600.0;
  options.seed = seed;
  options.dataDir = dataDir;
  options.ads = app::AdsMode::Desktop;  // house ads and their countdowns take part too
  options.adsGiven = true;
  std::string error;
  std::vector<Sample> samples;
  {
    std::unique_ptr<app::GameSession> session = app::GameSession::create(options, error);
    if (!session) {
      std::fprintf(stderr, "soak: %s\n", error.c_str());
      return 2;
    }
    engine::Engine& e = session->engine();
    Prankster prankster(seed ^ 0x5eedULL);
    double nextMinute = 1.0;
    bool running = true;
    while (running) {
      prankster.beforeFrame(e);
      running = session->stepHeadless();
      const double minute = e.time().timeAsDouble() / 60.0;
      if (minute + 1e-9 >= nextMinute || !running) {
        nextMinute += 1.0;
        Sample s;
        s.minute = minute;
        s.objects = e.scene().objectCount();
        const engine::SceneObject* column = session->refs().levelObject;
        s.outsideColumn = s.objects - (column != nullptr ? countTree(*column) : 0);
        s.rss = residentMegabytes();
        samples.push_back(s);
        std::printf("soak: %6.0f min  frame %9llu  level %4d  objects %6zu (outside the column %5zu)  rss %7.1f MB\n",
                    s.minute, static_cast<unsigned long long>(e.time().frameCount()),
                    GlobalDataCenter::Instance().level(), s.objects, s.outsideColumn, s.rss);
        std::fflush(stdout);
        if (static_cast<long>(s.minute) % 60 == 0) {
          const std::string check = engine::StoreServices::of(e).prefs().integrityCheck();
          if (check != "ok") {
            std::printf("soak: FAIL: the store fails its integrity check: %s\n", check.c_str());
            return 1;
          }
        }
      }
    }
  }

  // The store as the next run would find it.
  engine::Log log;
  const std::unique_ptr<engine::PrefsStore> reopened = engine::PrefsStore::open(dataDir, log);
  const std::string check = reopened->integrityCheck();
  if (reopened->isInMemory() || check != "ok") {
    std::printf("soak: FAIL: the store reopened after the run fails its integrity check: %s\n", check.c_str());
    return 1;
  }

  // Growth: after the first ten minutes, nothing outside the column may pile up, and resident
  // memory may not climb past what the first hour after them reached by more than the slack.
  // (The column itself grows with the level, from 100 to 200 figures, so it is left out.)
  double baseRss = 0.0;
  std::size_t baseOutside = 0;
  double lateRss = 0.0;
  std::size_t lateOutside = 0;
  const double lastMinute = samples.empty() ? 0.0 : samples.back().minute;
  for (const Sample& s : samples) {
    if (s.minute < 10.0 - 1e-9) {
      continue;
    }
    if (s.minute <= 70.0 + 1e-9 || s.minute <= 10.0 + (lastMinute - 10.0) / 4.0) {
      baseRss = std::max(baseRss, s.rss);
      baseOutside = std::max(baseOutside, s.outsideColumn);
    } else {
      lateRss = std::max(lateRss, s.rss);
      lateOutside = std::max(lateOutside, s.outsideColumn);
    }
  }
  constexpr double kRssSlackMb = 24.0;
  constexpr std::size_t kObjectSlack = 64;  // sound copies and smashed parts on their timers
  std::printf("soak: after minute 10: outside the column at most %zu early, %zu late; rss at most %.1f MB early, "
              "%.1f MB late\n",
              baseOutside, lateOutside, baseRss, lateRss);
  if (lateOutside > baseOutside + kObjectSlack) {
    std::printf("soak: FAIL: live objects outside the column grew from %zu to %zu\n", baseOutside, lateOutside);
    return 1;
  }
  if (lateRss > baseRss * 1.10 + kRssSlackMb) {
    std::printf("soak: FAIL: resident memory grew from %.1f MB to %.1f MB\n", baseRss, lateRss);
    return 1;
  }
  std::printf("soak: OK: %.1f hours of game time, store sound\n", lastMinute / 60.0);
  return 0;
}
