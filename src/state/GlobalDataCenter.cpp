// The single store facade.
#include "state/GlobalDataCenter.h"

GlobalDataCenter& GlobalDataCenter::Instance() {
  static GlobalDataCenter instance;
  return instance;
}
