// Text resources by name: files in the asset folder that the game reads at run time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// One loaded text resource. A missing or unreadable file reads as found = false with empty text.
struct TextResource {
  std::filesystem::path path;  ///< The file that was read, or the first one looked for.
  std::string text;
  bool found = false;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  const std::filesystem::path& folder() const { return m_folder; }
  /// The text resource `name`: the file name.json, else name.txt, in the folder.
  TextResource text(std::string_view name) const;

 private:
  std::filesystem::path m_folder;
};

}  // namespace engine
