// The facade for advertisements and shares. (Operations the game flow calls; being built.)
#pragma once

#include "state/Singleton.h"

class SDKUtil : public Singleton<SDKUtil> {
 public:
  /// Starts the bridge to the native activity and the advertising facade.
  void Init() {}
};
