// The level builder: sector plan, column assembly and the column's snapshot.
#include "level/LevelController.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "flow/GameController.h"
#include "obstacles/Enemy.h"
#include "obstacles/EnemyCollision.h"
#include "obstacles/FinishPark.h"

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
    engine().log().debug("SN= {}", e);  // which opening entry a level uses, for debugging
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
  engine().log().debug("ADD RAND");  // a second gap was cut, for debugging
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

// ---------------------------------------------------------------------------------------------
// Column assembly

int LevelController::Build(int iLevel, const EnemySkinColor& skin, engine::SceneObject* shape) {
  m_currShape = shape;
  Clear();
  const EnemyConfig cfg = GetSettings(iLevel);
  if (m_objCore == nullptr) {
    engine().log().error("level: no column core to build level {} under", iLevel);
    return cfg.length;
  }
  engine::Random& random = engine().random();

  engine::Vec3 last{0.0f};
  if (cfg.startEmpty > 0) {
    last = BuildSector(0, cfg.startEmpty, cfg.length, iLevel, 0, skin.colObj1, skin.colObj2, skin.colWall);
  }
  int s = cfg.startEmpty;
  while (s < cfg.length) {
    const int n = std::min(random.range(0, cfg.sectorLenRandom), cfg.length - s);
    if (n > 0) {
      last = BuildSector(s, n, cfg.length, iLevel, cfg.fillMain, skin.colObj1, skin.colObj2, skin.colWall);
    }
    const int m = std::min(random.range(cfg.sectorLenMin, cfg.sectorLenMax), cfg.length - s - n);
    if (m > 0) {
      last = BuildSector(s + n, m, cfg.length, iLevel, cfg.sectorFill, skin.colObj1, skin.colObj2, skin.colWall);
    }
    if (n + m <= 0) {
      // A record whose runs can both come out empty (no main runs, sector runs of length 0) would
      // never reach the end of the column.
      engine().log().error("level: record of level {} gives empty runs; the column stops at {} figures", iLevel, s);
      break;
    }
    s += n + m;
  }

  CreateFinish(last + engine::Vec3{0.0f, -m_offset, 0.0f}, engine::lerp(engine::Color::white(), skin.colBall, 0.4f));

  if (m_objCylinder != nullptr) {
    const float h = m_offset * static_cast<float>(cfg.length + 4);
    m_objCylinder->setLocalScale({1.0f, h / 2.0f, 1.0f});
    m_objCylinder->setLocalPosition({0.0f, 3.0f * m_offset - h / 2.0f, 0.0f});
  }
  return cfg.length;
}

engine::Vec3 LevelController::BuildSector(int i, int len, int fullLen, int levelNum, int fill, const engine::Color& c1,
                                          const engine::Color& c2, const engine::Color& cW) {
  const engine::SceneObject* shape = m_currShape != nullptr ? m_currShape : m_prefBrick;
  const Enemy* shapeFigure = shape != nullptr ? shape->getComponent<Enemy>() : nullptr;
  const int count = shapeFigure != nullptr ? shapeFigure->m_numParts : 0;
  FillArrayWall(m_mask, count, fill, static_cast<float>(i) / static_cast<float>(fullLen));

  engine::Random& random = engine().random();
  const int t = random.range(0, 3);
  const GameController* game = GameController::Instance();
  const bool keepTemplateScale = game != nullptr && game->IsGameOver;
  const float colourSpan = static_cast<float>(std::max(fullLen - 1, 1));

  engine::Vec3 last{0.0f};
  for (int j = 0; j < len; ++j) {
    const int k = i + j;
    const engine::Color col = engine::lerp(c1, c2, static_cast<float>(k) / colourSpan);
    Enemy* fig = CreateFigure({0.0f, -static_cast<float>(k) * m_offset, 0.0f}, static_cast<float>(k) * m_rotateStep);
    if (fig == nullptr) {
      continue;
    }
    const bool masked = t == 0 ? random.range(0, 100) < 60 : j % t == 0;
    if (masked) {
      fig->m_c1 = col;
      fig->m_c2 = cW;
      fig->SetWallLay(m_mask);
    } else {
      fig->SetWallColor(col, cW);
    }
    engine::SceneObject& o = fig->object();
    last = o.localPosition();
    o.setActive(k < kActiveFigures);
    if (!keepTemplateScale) {
      o.setLocalScale(engine::Vec3{GetScale(k, fullLen, levelNum)});
    }
    fig->MergeMesh(&o);

    BuiltFigure record;
    record.k = k;
    record.figure = fig;
    record.pos = last;
    record.scale = o.localScale().x;
    record.rot = static_cast<float>(k) * m_rotateStep;
    record.parts = static_cast<int>(fig->m_parts.size());
    record.walls = WallsOf(*fig);
    m_built.push_back(std::move(record));
  }
  return last;
}

Enemy* LevelController::CreateFigure(const engine::Vec3& pos, float rotate) {
  const engine::SceneObject* source = m_prefBrick != nullptr ? m_prefBrick : m_currShape;
  if (source == nullptr || m_objCore == nullptr) {
    return nullptr;
  }
  // Made hidden: nothing in it is created (no bodies enter the physics) until the builder shows
  // it, by then in its place.
  engine::SceneObject& copy = scene().instantiate(*source, m_objCore, false);
  copy.setLocalPosition(pos);
  copy.setLocalRotation(glm::angleAxis(rotate, engine::Vec3{0.0f, 1.0f, 0.0f}));
  return copy.getComponent<Enemy>();
}

void LevelController::CreateFinish(const engine::Vec3& pos, const engine::Color& col) {
  if (m_prefFinish == nullptr || m_objCore == nullptr) {
    return;
  }
  engine::SceneObject& copy = scene().instantiate(*m_prefFinish, m_objCore);
  copy.setLocalPosition(pos);
  if (auto* finish = copy.getComponent<FinishPark>()) {
    finish->SetColor(col);
    m_finish = finish;
  }
}

void LevelController::Clear() {
  m_built.clear();
  m_finish.reset();
  if (m_objCore == nullptr) {
    return;
  }
  // Destroying a child takes it out of the core at once.
  while (m_objCore->childCount() > 0) {
    scene().destroy(*m_objCore->child(m_objCore->childCount() - 1));
  }
}

engine::Vec3 LevelController::TopFigurePos() const {
  if (m_objCore == nullptr) {
    return engine::Vec3{0.0f};
  }
  for (std::size_t i = 0; i < m_objCore->childCount(); ++i) {
    const engine::SceneObject* child = m_objCore->child(i);
    if (child->activeSelf() && child->childCount() > 0) {
      return child->position();
    }
  }
  return engine::Vec3{0.0f};
}

void LevelController::UpdateVisible() {
  if (m_objCore == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < m_objCore->childCount(); ++i) {
    engine::SceneObject* child = m_objCore->child(i);
    if (!child->activeSelf()) {
      child->setActive(true);
      return;
    }
  }
}

std::string LevelController::WallsOf(const Enemy& figure) {
  std::string walls;
  walls.reserve(figure.m_parts.size());
  for (const EnemyCollision* part : figure.m_parts) {
    walls.push_back(part->isBoss ? '1' : '0');
  }
  return walls;
}

