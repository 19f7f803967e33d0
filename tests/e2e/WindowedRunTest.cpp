// Whole windowed runs through the binary, on the display the tests run on: the window's size as
// the command line gives it, seen in the screenshot the run writes.
#include "e2e/GameRunner.h"
#include "engine/platform/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <tuple>

namespace {

/// A PNG's width and height from its header; zeros when the file is not a PNG.
std::array<std::uint32_t, 2> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || head[1] != 'P' || head[12] != 'I') {
    return {0, 0};
  }
  auto be32 = [&](std::size_t at) {
    return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 |
           std::uint32_t{head[at + 3]};
  };
  return {be32(16), be32(20)};
}

bool displayAvailable() {
  engine::WindowConfig probe;
  probe.width = 64;
  probe.height = 64;
  probe.msaaSamples = 0;
  std::string error;
  return engine::Window::open(probe, error) != nullptr;
}

TEST(WindowedRun, SizeGivesTheWindowAndItsScreenshotThatManyPixels) {
  if (!displayAvailable()) {
    GTEST_SKIP() << "no display for OpenGL";
  }
  const auto dir = e2e::freshDir("size");
  // Portrait and landscape, neither side the default window's.
  for (const auto& [arg, w, h] : {std::tuple{"320x480", 320u, 480u}, std::tuple{"600x400", 600u, 400u}}) {
    SCOPED_TRACE(arg);
    const auto shot = dir / (std::string(arg) + ".png");
    const auto r = e2e::runGame({"--size", arg, "--screenshot", shot.string(), "--at", "0.1", "--seed", "1", "--ads",
                                 "none", "--quality", "low", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto size = pngSize(shot);
    EXPECT_EQ(size[0], w);
    EXPECT_EQ(size[1], h);
  }
}

}  // namespace
