// The difficulty curve: plays levels headless over many seeds and prints, per level, how the
// attempts ended, how often fire mode was lit and how many figures were smashed.
//
//   difficulty_curve --levels 1-30 --seeds 40 [--first-seed 1] [--limit 120] [--data-dir DIR]
//
// Each seed of each level is one attempt on a freshly built column (the seed decides its walls):
//   - "bot": the --autoplay bot plays until the ball dies or lands on the finish platform;
//   - "held": a finger goes down at 0.3 s and stays down, the way a new player first tries it;
//     the row says whether fire mode lit before that press ended in a wall.
// One tab-separated line per level goes to standard output (a header first), for
// scripts/difficulty, which runs several of these side by side and draws the plot.
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/ScriptPlayer.h"
#include "ball/PlayerController.h"
#include "ball/PlayerMover.h"
#include "flow/GameController.h"
#include "state/GlobalDataCenter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Settings {
  int firstLevel = 1;
  int lastLevel = 30;
  int seeds = 40;
  std::uint64_t firstSeed = 1;
  double limitSeconds = 120.0;  ///< An attempt still going after this long counts as unfinished.
  std::filesystem::path dataDir;
};

/// How one attempt went (finished and died are 0 or 1), or the sum over several.
struct Attempt {
  int finished = 0;
  int died = 0;
  int fireEntries = 0;
  int smashes = 0;
  int figures = 0;
  /// Attempts that lit fire mode at least once.
  int withFire = 0;

  Attempt& operator+=(const Attempt& o) {
    finished += o.finished;
    died += o.died;
    fireEntries += o.fireEntries;
    smashes += o.smashes;
    figures += o.figures;
    withFire += o.withFire;
    return *this;
  }
};

enum class Finger { Bot, Held };

constexpr double kHoldFrom = 0.3;  ///< Seconds into the level at which the held finger goes down.

Attempt play(const Settings& s, int level, std::uint64_t seed, Finger finger) {
  app::Options o;
  o.headless = true;
  o.autoplay = finger == Finger::Bot;
  o.ads = app::AdsMode::None;
  o.adsGiven = true;
  o.seconds = 1e9;
  o.seed = seed;
  o.dataDir = s.dataDir;
  std::string error;
  auto session = app::GameSession::create(o, error);
  Attempt a;
  if (!session) {
    std::fprintf(stderr, "difficulty_curve: %s\n", error.c_str());
    return a;
  }
  const SceneRefs& refs = session->refs();
  GlobalDataCenter::Instance().setLevel(level);
  refs.game->Restart();
  a.figures = refs.game->LevelEnemyCount;
  engine::Engine& e = session->engine();
  const double start = e.time().timeAsDouble();
  bool pressed = false;
  bool fire = false;
  while (true) {
    const double t = e.time().timeAsDouble() - start;
    if (finger == Finger::Held && !pressed && t >= kHoldFrom) {
      pressed = true;
      e.input().queue({engine::InputEvent::Type::PointerDown, {}, app::ScriptPlayer::kPressPoint});
    }
    session->stepHeadless();
    const bool nowFire = refs.body->IsSuperTime();
    a.fireEntries += nowFire && !fire ? 1 : 0;
    a.withFire = a.fireEntries > 0 ? 1 : 0;
    fire = nowFire;
    a.smashes = refs.game->CurKillCount;
    if (refs.game->finished()) {
      a.finished = 1;
      break;
    }
    // A held finger halts on the first wall it cannot smash and dies there 0.15 s later.
    if (refs.mover->IsKill()) {
      a.died = 1;
      break;
    }
    if (t > s.limitSeconds) {
      break;
    }
  }
  return a;
}

bool parseRange(const std::string& text, int& first, int& last) {
  const auto dash = text.find('-');
  char* end = nullptr;
  first = static_cast<int>(std::strtol(text.c_str(), &end, 10));
  last = dash == std::string::npos ? first : static_cast<int>(std::strtol(text.c_str() + dash + 1, &end, 10));
  return first >= 1 && last >= first;
}

int usage() {
  std::fprintf(stderr,
               "usage: difficulty_curve [--levels A-B] [--seeds N] [--first-seed S] [--limit SECONDS] "
               "[--data-dir DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--levels" && hasValue) {
      if (!parseRange(argv[++i], s.firstLevel, s.lastLevel)) {
        return usage();
      }
    } else if (arg == "--seeds" && hasValue) {
      s.seeds = std::atoi(argv[++i]);
    } else if (arg == "--first-seed" && hasValue) {
      s.firstSeed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--limit" && hasValue) {
      s.limitSeconds = std::atof(argv[++i]);
    } else if (arg == "--data-dir" && hasValue) {
      s.dataDir = argv[++i];
    } else {
      return usage();
    }
  }
  if (s.seeds < 1 || s.limitSeconds <= 0.0) {
    return usage();
  }
  const bool ownDir = s.dataDir.empty();
  if (ownDir) {
    s.dataDir = std::filesystem::temp_directory_path() / ("tumbleorb-difficulty-" + std::to_string(::getpid()));
  }

  std::printf("level\tfigures\tseeds\tfinishes\tdeaths\tunfinished\tfire_entries\tseeds_with_fire\tsmashes\t"
              "held_fire_seeds\theld_smashes\n");
  for (int level = s.firstLevel; level <= s.lastLevel; ++level) {
    Attempt bot;
    Attempt held;
    for (int k = 0; k < s.seeds; ++k) {
      const std::uint64_t seed = s.firstSeed + static_cast<std::uint64_t>(k);
      bot += play(s, level, seed, Finger::Bot);
      held += play(s, level, seed, Finger::Held);
    }
    const auto perSeed = [&s](int sum) { return static_cast<double>(sum) / s.seeds; };
    std::printf("%d\t%.1f\t%d\t%d\t%d\t%d\t%d\t%d\t%.1f\t%d\t%.1f\n", level, perSeed(bot.figures), s.seeds,
                bot.finished, bot.died, s.seeds - bot.finished - bot.died, bot.fireEntries, bot.withFire,
                perSeed(bot.smashes), held.withFire, perSeed(held.smashes));
    std::fflush(stdout);
  }
  if (ownDir) {
    std::error_code ec;
    std::filesystem::remove_all(s.dataDir, ec);
  }
  return 0;
}
