// Reading text resources from the asset folder.
#include "engine/core/Resources.h"

#include <fstream>

namespace engine {

// Tries name.json and then name.txt, and returns the bytes of the first one that can be opened,
// read in binary so line endings stay as stored.
TextResource Resources::text(std::string_view name) const {
  TextResource out;
  const std::string base(name);
  out.path = m_folder / (base + ".json");
  for (const char* ext : {".json", ".txt"}) {
    const std::filesystem::path candidate = m_folder / (base + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) {
      continue;
    }
    // A failure here or in opening moves on to the next extension, so an unreadable .json still
    // falls back to .txt.
    const auto size = std::filesystem::file_size(candidate, ec);
    std::ifstream in(candidate, std::ios::binary);
    if (ec || !in) {
      continue;
    }
    out.path = candidate;
    out.text.resize(static_cast<std::size_t>(size));
    in.read(out.text.data(), static_cast<std::streamsize>(size));
    // Cut to the bytes actually read.
    out.text.resize(static_cast<std::size_t>(in.gcount()));
    out.found = true;
    break;
  }
  return out;
}

}  // namespace engine
