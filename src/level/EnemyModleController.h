// The shape catalogue: the figure template of each level, cycling through the authored list.
#pragma once

#include "engine/core/Component.h"

#include <vector>

class EnemyModleController : public engine::ComponentOf<EnemyModleController> {
 public:
  EnemyModleController() = default;
  EnemyModleController(const EnemyModleController& o) : ComponentOf(o), m_list(o.m_list) {}
  ~EnemyModleController() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }
  static EnemyModleController* Instance() { return _instance; }

  /// The shape templates; set by the scene author.
  std::vector<engine::SceneObject*> m_list;

  /// `m_list[level mod n]`; nullptr when the list is empty.
  engine::SceneObject* GetShape(int level) const {
    if (m_list.empty()) {
      return nullptr;
    }
    const auto n = static_cast<int>(m_list.size());
    return m_list[static_cast<std::size_t>(((level % n) + n) % n)];
  }

  /// The single instance from awake() to onDestroy().
  void awake() override { _instance = this; }
  void onDestroy() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }

 private:
  static inline EnemyModleController* _instance = nullptr;
};
