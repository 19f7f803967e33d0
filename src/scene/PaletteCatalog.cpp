// Eight palettes. Each pairs a soft two-colour sky with dark walls, so walls read at a glance
// against the lighter breakable parts, and a ball colour that stands out from both.
#include "scene/PaletteCatalog.h"

#include "effects/BGColorController.h"

namespace {

struct HexPalette {
  const char* bg1;
  const char* bg2;
  const char* wall;
  const char* ball;
  const char* obj1;
  const char* obj2;
  const char* obj3;
};

constexpr HexPalette kPalettes[] = {
    //  sky top    sky bottom  walls      ball       top parts  bottom parts  spare
    {"#FFB199", "#FF6F91", "#2B2D42", "#FFE66D", "#5BC0BE", "#3A86FF", "#FFFFFF"},  // coral dusk
    {"#C3F8E8", "#4FC3A1", "#1B1B3A", "#FF595E", "#FFCA3A", "#FF924C", "#FFFFFF"},  // mint
    {"#E0C3FC", "#8EC5FC", "#22223B", "#FFD166", "#FF8FD8", "#8FA8FF", "#FFFFFF"},  // lavender
    {"#FFE5B4", "#FFA69E", "#2A2B40", "#81B29A", "#F2CC8F", "#E07A5F", "#FFFFFF"},  // peach
    {"#A1C4FD", "#C2E9FB", "#1D3557", "#E63946", "#F1FAEE", "#A8DADC", "#FFFFFF"},  // ocean
    {"#D4FC79", "#96E6A1", "#283618", "#FF7F51", "#FEFAE0", "#FFD166", "#FFFFFF"},  // lime
    {"#30CFD0", "#330867", "#0B0B14", "#FFD60A", "#F15BB5", "#9B5DE5", "#FFFFFF"},  // night
    {"#FBC2EB", "#A6C1EE", "#1F2233", "#06D6A0", "#FF7A9A", "#FFD166", "#FFFFFF"},  // candy
};

}  // namespace

const std::vector<EnemySkinColor>& PaletteCatalog::all() {
  static const std::vector<EnemySkinColor> palettes = [] {
    std::vector<EnemySkinColor> out;
    for (const HexPalette& p : kPalettes) {
      const auto c = [](const char* hex) { return BGColorController::HexToColor(hex); };
      out.push_back({c(p.bg1), c(p.bg2), c(p.wall), c(p.ball), c(p.obj1), c(p.obj2), c(p.obj3)});
    }
    return out;
  }();
  return palettes;
}
