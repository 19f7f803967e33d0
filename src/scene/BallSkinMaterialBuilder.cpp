// Ball skin materials: white lit surfaces, so the painted pattern shows as authored.
#include "scene/BallSkinMaterialBuilder.h"

engine::MaterialPtr BallSkinMaterialBuilder::build(const BallSkin& skin) {
  engine::MaterialPtr m = engine::makeMaterial("Ball" + skin.name, engine::Shader::Lit);
  m->setColor(engine::Color::white());
  m->setFloat("_Glossiness", skin.glossiness);
  return m;
}
