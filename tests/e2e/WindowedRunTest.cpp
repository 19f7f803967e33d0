// Whole windowed runs through the binary, on the display the tests run on: the window's size as
// the command line gives it, seen in the screenshot the run writes.
#include "e2e/GameRunner.h"
#include "engine/core/Json.h"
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
  // The 24 bytes reach just past the two size fields. A missing or shorter file fails the read,
  // and one letter each of the signature and of the first chunk's name stands for the full check.
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) || head[1] != 'P' || head[12] != 'I') {
    return {0, 0};
  }
  // Joins four bytes, highest first. Each is widened to 32 unsigned bits before the shift, since a
  // plain byte would become a signed int and overflow at 24 bits. The bytes 0, 0, 1, 64 give 256 +
  // 64 = 320.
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
  // Opening a real window is the probe, so a failure for any reason counts as no display and its
  // error text is dropped.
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
    // Each size has its own screenshot name, so the second run can't pass on the picture the first
    // one left; the data dir is shared by both.
    const auto shot = dir / (std::string(arg) + ".png");
    const auto r = e2e::runGame({"--size", arg, "--screenshot", shot.string(), "--at", "0.1", "--seed", "1", "--ads",
                                 "none", "--quality", "low", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // When no usable screenshot was written the size is 0 x 0, so both expectations below fail.
    const auto size = pngSize(shot);
    EXPECT_EQ(size[0], w);
    EXPECT_EQ(size[1], h);
  }
}

TEST(WindowedRun, FrameLogHasALineForEveryFrameShownWithWhereItsTimeWent) {
  if (!displayAvailable()) {
    GTEST_SKIP() << "no display for OpenGL";
  }
  const auto dir = e2e::freshDir("framelog");
  const auto log = dir / "frames.jsonl";
  const auto stats = dir / "stats.json";
  const auto r = e2e::runGame({"--autoplay", "--uncapped", "--seconds", "0.5", "--seed", "1", "--ads", "none",
                               "--quality", "low", "--size", "270x480", "--data-dir", (dir / "data").string(),
                               "--frame-log", log.string(), "--frame-stats", stats.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(log);
  std::string line;
  std::uint64_t lines = 0;
  // Starting from 0 means the first logged frame must be numbered 1 or more. After that the
  // numbers must rise, but gaps between them are accepted.
  std::uint64_t lastFrame = 0;
  while (std::getline(in, line)) {
    const auto frame = engine::Json::parse(line);
    SCOPED_TRACE(line);
    EXPECT_GT(frame["f"].get<std::uint64_t>(), lastFrame);
    lastFrame = frame["f"].get<std::uint64_t>();
    EXPECT_GE(frame["frame_ms"].get<double>(), 0.0);
    // Only the presence of each phase is checked, because how long it takes depends on the
    // machine.
    for (const char* phase : {"simulate", "update", "render", "render_build", "render_draw", "swap"}) {
      EXPECT_TRUE(frame["ms"].contains(phase)) << phase;
    }
    EXPECT_TRUE(frame["n"].contains("fixed_steps"));
    EXPECT_TRUE(frame["n"].contains("texture_uploads"));
    ++lines;
  }
  std::ifstream statsIn(stats);
  const auto figures = engine::Json::parse(statsIn);
  // The log and the stats file come from the same run, so their frame counts must agree. The check
  // after it keeps an empty log from passing against a count of 0.
  EXPECT_EQ(lines, figures["frames"].get<std::uint64_t>());
  EXPECT_GT(lines, 1u);
}

}  // namespace
