// The palette catalogue: the colours of each level, cycling through the authored list.
#pragma once

#include "engine/core/Component.h"
#include "level/EnemySkinColor.h"

#include <vector>

class EnemySkinController : public engine::ComponentOf<EnemySkinController> {
 public:
  EnemySkinController() = default;
  EnemySkinController(const EnemySkinController& o) : ComponentOf(o), m_list(o.m_list) {}
  ~EnemySkinController() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }
  static EnemySkinController* Instance() { return _instance; }

  /// The palettes; set by the scene author.
  std::vector<EnemySkinColor> m_list;

  /// `m_list[i mod n]`; a white record when the list is empty.
  EnemySkinColor GetSkin(int i) const {
    if (m_list.empty()) {
      return {};
    }
    const auto n = static_cast<int>(m_list.size());
    return m_list[static_cast<std::size_t>(((i % n) + n) % n)];
  }

  /// The single instance from awake() to onDestroy().
  void awake() override { _instance = this; }
  void onDestroy() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }

 private:
  static inline EnemySkinController* _instance = nullptr;
};
