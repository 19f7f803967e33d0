// The device as the game sees it: the screen's size in pixels, the rendering quality levels and
// the current one, and the device's model and user-given name. Headless runs get a fixed 540 x 960
// "device", so the same script gives the same run everywhere.
#pragma once

#include <string>
#include <vector>

namespace engine {

/// What one quality level changes; each setting costs frame time on a slow device.
struct QualityLevel {
  std::string name;
  /// Samples per pixel for smoothing edges (1: none).
  int msaaSamples = 1;
  /// Resolution of the 3D scene as a share of the screen's, 0.25..1; the interface stays sharp.
  float renderScale = 1.0f;
  /// Share of authored particle emission actually emitted, 0..1.
  float particleShare = 1.0f;
  /// Whether renderers cast and receive real-time shadows.
  bool shadows = false;
  /// Multiplies distances when picking a mesh's detail level: above 1 picks coarser meshes sooner.
  float lodBias = 1.0f;
  /// Whether lit surfaces are shaded per pixel (a highlight that follows the surface) or per
  /// vertex, which costs a fraction where every pixel is computed on the processor.
  bool perPixelLighting = true;
  /// Whether renderers marked as details are drawn.
  bool details = true;
  /// Edges smoothed by one pass over the finished scene, which looks much as several samples
  /// per pixel do at a fraction of their cost where every pixel is computed on the processor.
  bool smoothEdges = false;
};

class Graphics {
 public:
  Graphics();

  // -- Screen, in pixels of the drawable area
  int screenWidth() const { return m_width; }
  int screenHeight() const { return m_height; }
  /// Called by the window when its drawable size changes; sizes below 1 are taken as 1.
  void setScreenSize(int width, int height);

  // -- Quality levels, 0 (lowest) to qualityLevelCount() - 1 (highest)
  int qualityLevel() const { return m_level; }
  /// Clamped to the levels there are.
  void setQualityLevel(int level);
  int qualityLevelCount() const { return static_cast<int>(m_levels.size()); }
  const QualityLevel& quality() const { return m_levels[static_cast<std::size_t>(m_level)]; }
  const std::vector<QualityLevel>& qualityLevels() const { return m_levels; }

  // -- The device
  const std::string& deviceModel() const { return m_model; }
  const std::string& deviceName() const { return m_name; }
  void setDevice(std::string model, std::string name);
  /// Reads this computer's model (from its firmware tables) and its host name; a part that
  /// cannot be read stays as it was.
  void detectDevice();

 private:
  std::vector<QualityLevel> m_levels;
  int m_level = 0;
  int m_width = 540;
  int m_height = 960;
  std::string m_model = "Headless simulator";
  std::string m_name = "tumbleorb";
};

}  // namespace engine
