// The level builder: sector plan and column assembly.
#include "level/LevelController.h"

#include "engine/Engine.h"
#include "engine/Random.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

/// Loop levels grow the column by two figures a level from 100 up to 200.
constexpr int kLoopBaseLength = 100;
constexpr int kLoopGrowth = 2;
constexpr int kLoopMaxLength = 200;
/// Draws for the second gap before the last one is taken whatever it is.
constexpr int kSecondGapTries = 10;

}  // namespace

EnemyConfig LevelController::GetSettings(int i) {
  const int c = static_cast<int>(m_settings.size());
  const int loopSize = static_cast<int>(m_seetingsLoop.size());
  if (m_selectLevel >= 0) {
    if (m_selectLevel < c) {
      return m_settings[static_cast<std::size_t>(m_selectLevel)];
    }
    const int k = m_selectLevel - c;
    if (k < loopSize) {
      return m_seetingsLoop[static_cast<std::size_t>(k)];
    }
    engine().log().error("level: m_selectLevel {} names no record ({} opening, {} loop); using the default record",
                         m_selectLevel, c, loopSize);
    return EnemyConfig{};
  }
  if (i < 2 * c) {
    const int e = (std::max(i, 0) / 2) % c;
    engine().log().warn("SN= {}", e);
    return m_settings[static_cast<std::size_t>(e)];
  }
  if (loopSize == 0) {
    engine().log().error("level: level {} is past the opening list and the loop list is empty; using the default record",
                         i);
    return EnemyConfig{};
  }
  const int k = i - 2 * c;
  EnemyConfig& entry = m_seetingsLoop[static_cast<std::size_t>(k % loopSize)];
  // Clamp in 64 bits: a huge level number must not overflow the growth.
  const std::int64_t grown = kLoopBaseLength + std::int64_t{kLoopGrowth} * k;
  entry.length = static_cast<int>(std::clamp<std::int64_t>(grown, kLoopBaseLength, kLoopMaxLength));
  return entry;
}

void LevelController::FillArrayWall(std::vector<int>& list, int count, int percFill, float depth) {
  const int size = static_cast<int>(list.size());
  assert(count <= size && "A figure shape has more parts than the wall mask holds (at most 10)");
  count = std::min(count, size);
  if (count <= 0) {
    return;
  }
  engine::Random& random = engine().random();

  int sum = 0;
  for (int p = 0; p < count; ++p) {
    const int wall = random.range(0, 100) < percFill ? 1 : 0;
    list[static_cast<std::size_t>(p)] = wall;
    sum += wall;
  }
  // Every figure keeps at least one breakable part.
  if (sum == count) {
    list[static_cast<std::size_t>(random.range(0, count))] = 0;
    sum = count - 1;
  }
  // High up the column a figure with a single gap gets a second one, away from the first.
  if (!(depth < 0.5f && count >= 4 && sum == count - 1)) {
    return;
  }
  engine().log().warn("ADD RAND");
  int gap = 0;
  while (gap < count && list[static_cast<std::size_t>(gap)] != 0) {
    ++gap;
  }
  int candidate = random.range(0, size);
  for (int tries = 1; tries < kSecondGapTries && std::abs(candidate - gap) <= 1; ++tries) {
    candidate = random.range(0, size);
  }
  list[static_cast<std::size_t>(candidate)] = 0;
}

float LevelController::GetScale(int i, int count, int level) const {
  // A generator seeded with the level number, apart from the layout's draws, so the same level
  // always gets the same wave whatever was drawn before.
  engine::Random wave(static_cast<std::uint64_t>(static_cast<std::int64_t>(level)));
  const float f = wave.range(0.0f, 10.0f);
  const float phi = wave.range(0.0f, engine::kPi);
  const float along = count != 0 ? static_cast<float>(i) / static_cast<float>(count) : 0.0f;
  return 1.0f - 0.1f * std::sin(phi + along * engine::kPi * f);
}
