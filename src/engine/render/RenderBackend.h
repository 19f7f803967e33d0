// What a graphics backend does with a frame's draw list. The OpenGL one draws it into the current
// context; a run without a window has no backend at all.
#pragma once

#include "engine/render/DrawList.h"

#include <string>

namespace engine {

class FrameProfile;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Draws `list` into the window's back buffer.
  virtual void draw(const DrawList& list) = 0;
  /// A one-line description of the device ("OpenGL 3.3 (Core Profile) Mesa ... llvmpipe").
  virtual std::string describe() const = 0;
  /// Adds what the last draw sent to the device (uploads, programs built) to the frame's profile.
  virtual void reportFrame(FrameProfile& /*profile*/) const {}
};

}  // namespace engine
