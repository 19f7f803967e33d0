// The level list: the "levels" text resource mapped onto records when the component is created.
#pragma once

#include "engine/core/Component.h"
#include "level/LevelConfig.h"
#include "level/LevelConfigList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LevelDataCenter : public engine::ComponentOf<LevelDataCenter> {
 public:
  /// The list; unset when the resource is missing, empty or not a valid list.
  std::optional<std::vector<LevelConfig>> m_levels;

  /// Entry `i`, or nullptr when the list is unset or `i` lies outside it.
  const LevelConfig* GetLevel(int i) const;

  /// Maps a JSON document onto the list. On a fault answers nothing and sets `error` to where and
  /// what ("/levels/2/carSpeed: expected a number, found a string"; "line 3, column 9: ...").
  static std::optional<LevelConfigList> Parse(std::string_view text, std::string& error);

 protected:
  void awake() override;
};
