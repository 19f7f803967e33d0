// Locating the installation from /proc/self/exe; the build tree's paths when there is none.
#include "engine/core/InstallPaths.h"

#include <system_error>

namespace engine {
namespace {

// Finds the game's files from the running binary's location, falling back to folders fixed at
// build time. Both assetDir and fontFile start from installedDataDir, where an empty path means no
// installation was found. The checks use error codes, so a path that cannot be examined counts as
// absent instead of throwing.
constexpr const char* kFontName = "DejaVuSans-Bold.ttf";

bool isDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::filesystem::path InstallPaths::executableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe.parent_path();
}

std::filesystem::path InstallPaths::installedDataDir() {
  // Worked out on the first call and kept for the rest of the run.
  static const std::filesystem::path dir = [] {
    const std::filesystem::path bin = executableDir();
    if (bin.empty()) {
      return std::filesystem::path{};
    }
    // Folds ".." by text alone: /opt/bin with ../share/x becomes /opt/share/x.
    const std::filesystem::path data = (bin / TUMBLE_DATA_FROM_BIN).lexically_normal();
    return isDir(data / "assets") ? data : std::filesystem::path{};
  }();
  return dir;
}

std::filesystem::path InstallPaths::assetDir() {
  const std::filesystem::path installed = installedDataDir();
  return installed.empty() ? std::filesystem::path(TUMBLE_ASSET_DIR) : installed / "assets";
}

std::filesystem::path InstallPaths::fontFile() {
  const std::filesystem::path installed = installedDataDir();
  // Checked separately from the assets, so an installation lacking the font still gets the
  // fallback.
  if (!installed.empty() && isFile(installed / "fonts" / kFontName)) {
    return installed / "fonts" / kFontName;
  }
  return std::filesystem::path(TUMBLE_FONT_DIR) / kFontName;
}

}  // namespace engine
