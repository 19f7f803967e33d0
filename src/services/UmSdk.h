// The analytics reporter. (Operations the game flow calls; being built.)
#pragma once

#include "state/Singleton.h"

class UmSdk : public Singleton<UmSdk> {
 public:
  void Init() {}
  void StartLevel() {}
  void PassLevel() {}
};
