// The facade for advertisements and shares. (Operations the game calls; the native side behind
// them is being built: until then no placement is ever loaded and nothing is shown.)
#pragma once

#include "services/ShareType.h"
#include "state/Singleton.h"

class SDKUtil : public Singleton<SDKUtil> {
 public:
  /// Starts the bridge to the native activity and the advertising facade.
  void Init() {}
  /// Whether placement `id` has an advertisement ready.
  bool IsADLoaded(int id) const {
    (void)id;
    return false;
  }
  void ADShow(int id) { (void)id; }
  void RemoveBanner() {}
  void ShareFaceBook(ShareType type) { (void)type; }
};
