// The native side a run plays against, as --ads chooses: none (no activity), scripted (answers
// and callbacks from the input script) or desktop (house ads, clipboard shares, a local board).
#pragma once

#include "app/Options.h"
#include "engine/native/NativeAdSettings.h"

#include <filesystem>
#include <memory>

namespace engine {
class DesktopBridge;
class Engine;
class ScriptedAdSide;
}  // namespace engine

namespace app {

class NativeSide {
 public:
  /// The board file of the desktop's ranking and achievement screens, in the data dir.
  static constexpr const char* kBoardFile = "board.json";
  /// The player's best scores and awards that the desktop's board keeps, in the data dir.
  static constexpr const char* kRecordsFile = "records.json";

  /// What the desktop's ad sides know of this app: its placements, share classes and texts.
  static engine::NativeAdSettings settings(const std::filesystem::path& dataDir);
  /// Adds the chosen native side to `engine` (before the scene is built). Answers the scripted
  /// side when that is the one chosen, else nullptr.
  static engine::ScriptedAdSide* install(engine::Engine& engine, AdsMode mode);
};

}  // namespace app
