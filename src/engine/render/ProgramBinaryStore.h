// Linked shader programs kept on disk as the driver's own binaries, so that a later start loads
// them instead of compiling: the first compile in a context makes the driver build its whole
// library of built-in functions (several megabytes it then keeps for the context's life, and a
// few milliseconds), even when its own cache already holds every program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ProgramBinaryStore {
 public:
  /// A program as the driver handed it out: its format and bytes, meaningful to that driver only.
  struct Binary {
    std::uint32_t format = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Binary&) const = default;
  };

  /// Keeps binaries in `dir` (made when the first one is saved).
  explicit ProgramBinaryStore(std::filesystem::path dir);

  /// The binary saved under `key` (which should name the driver and the sources), or nothing
  /// when there is none or its file is damaged or belongs to another key.
  std::optional<Binary> load(std::string_view key) const;
  /// Saves `binary` under `key`, replacing what was there; false when it cannot be written (the
  /// program then compiles again at the next start, nothing else is lost).
  bool save(std::string_view key, const Binary& binary) const;

  const std::filesystem::path& dir() const { return m_dir; }

 private:
  std::filesystem::path fileFor(std::string_view key) const;

  std::filesystem::path m_dir;
};

}  // namespace engine
