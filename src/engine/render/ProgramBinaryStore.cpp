#include "engine/render/ProgramBinaryStore.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

// A file: this tag, the format, the key's length and the key (so that two keys whose names
// collide never load each other's binary), then the binary's length and bytes; little-endian.
constexpr std::array<char, 4> kTag = {'T', 'O', 'P', 'B'};
// Far more than any program of ours; a length beyond it marks a damaged file.
constexpr std::uint32_t kMaxBytes = 64u << 20;

std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return h;
}

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
  }
}

bool getU32(std::istream& in, std::uint32_t& v) {
  std::array<unsigned char, 4> b{};
  if (!in.read(reinterpret_cast<char*>(b.data()), 4)) {
    return false;
  }
  v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 | static_cast<std::uint32_t>(b[2]) << 16 |
      static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

}  // namespace

ProgramBinaryStore::ProgramBinaryStore(std::filesystem::path dir) : m_dir(std::move(dir)) {}

std::filesystem::path ProgramBinaryStore::fileFor(std::string_view key) const {
  std::array<char, 17> name{};
  std::snprintf(name.data(), name.size(), "%016llx", static_cast<unsigned long long>(fnv1a(key)));
  return m_dir / (std::string(name.data()) + ".bin");
}

std::optional<ProgramBinaryStore::Binary> ProgramBinaryStore::load(std::string_view key) const {
  std::ifstream in(fileFor(key), std::ios::binary);
  if (!in) {
    return std::nullopt;
  }
  std::array<char, 4> tag{};
  Binary b;
  std::uint32_t keyLength = 0;
  if (!in.read(tag.data(), 4) || tag != kTag || !getU32(in, b.format) || !getU32(in, keyLength) ||
      keyLength != key.size()) {
    return std::nullopt;
  }
  std::string stored(keyLength, '\0');
  std::uint32_t length = 0;
  if (!in.read(stored.data(), static_cast<std::streamsize>(keyLength)) || stored != key || !getU32(in, length) ||
      length == 0 || length > kMaxBytes) {
    return std::nullopt;
  }
  b.bytes.resize(length);
  if (!in.read(reinterpret_cast<char*>(b.bytes.data()), static_cast<std::streamsize>(length)) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    return std::nullopt;
  }
  return b;
}

bool ProgramBinaryStore::save(std::string_view key, const Binary& binary) const {
  if (binary.bytes.empty() || binary.bytes.size() > kMaxBytes) {
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(m_dir, ec);
  std::string head(kTag.begin(), kTag.end());
  putU32(head, binary.format);
  putU32(head, static_cast<std::uint32_t>(key.size()));
  head.append(key);
  putU32(head, static_cast<std::uint32_t>(binary.bytes.size()));
  // Written beside its place and moved there whole: a start that stops half-way, or another
  // start saving the same program, never leaves half a file under the name.
  const std::filesystem::path file = fileFor(key);
  std::filesystem::path partial = file;
  partial += ".part" + std::to_string(fnv1a(head) ^ reinterpret_cast<std::uintptr_t>(&binary));
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.write(reinterpret_cast<const char*>(binary.bytes.data()), static_cast<std::streamsize>(binary.bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace engine
