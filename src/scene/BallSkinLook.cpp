// Ball skin meshes built on first show.
#include "scene/BallSkinLook.h"

#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "scene/BallSkinCatalog.h"
#include "scene/BallSkinMeshBuilder.h"

#include <cassert>

void BallSkinLook::onEnable() {
  auto* renderer = getComponent<engine::MeshRenderer>();
  // An existing mesh marks the work as done, so skinId and radius must be set before the first
  // enable; changing them after that has no effect here.
  if (renderer == nullptr || renderer->mesh) {
    return;
  }
  const auto& skins = BallSkinCatalog::all();
  assert(skinId < skins.size() && "BallSkinLook::skinId is not a skin of the catalogue");
  renderer->mesh = engine::share(BallSkinMeshBuilder::build(skins[skinId], radius));
}
