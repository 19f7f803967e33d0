// Pictures drawn on first use.
#include "ui/PictureOnFirstUse.h"

#include <memory>

const engine::TexturePtr& PictureOnFirstUse::get() {
  if (!picture_ && make_) {
    picture_ = std::make_shared<const engine::Texture>(make_());
    make_ = nullptr;  // the maker's captures are not needed again
  }
  return picture_;
}
