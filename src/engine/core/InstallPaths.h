// Where the game's own files are. An installed game keeps them beside its binary, under
// <prefix>/share/tumbleorb (assets/, fonts/), and finds them from its own location wherever the
// prefix is; a game run from its build tree reads the source tree's assets and the system font.
#pragma once

#include <filesystem>

namespace engine {

class InstallPaths {
 public:
  /// The folder of the running program, or empty where the system does not say.
  static std::filesystem::path executableDir();
  /// The installed data folder beside the binary (<bindir>/../share/tumbleorb), or empty when
  /// the program does not run from an installation.
  static std::filesystem::path installedDataDir();
  /// The text resources (the "levels" document).
  static std::filesystem::path assetDir();
  /// The interface's font.
  static std::filesystem::path fontFile();
};

}  // namespace engine
