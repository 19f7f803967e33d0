// A generated picture drawn the first time it is asked for, for pictures a run may never reach
// (the level backgrounds after the first): a run that stays on early levels never holds them.
#pragma once

#include "engine/render/Texture.h"

#include <functional>
#include <utility>

class PictureOnFirstUse {
 public:
  using Make = std::function<engine::Texture()>;

  explicit PictureOnFirstUse(Make make) : make_(std::move(make)) {}

  /// The picture, drawn by the maker at the first call; the same texture every call after.
  const engine::TexturePtr& get();
  /// Whether the picture has been drawn yet.
  bool made() const { return picture_ != nullptr; }

 private:
  Make make_;
  engine::TexturePtr picture_;
};
