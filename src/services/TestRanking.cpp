// The ranking and achievement buttons, wired to the ad and share facade.
#include "services/TestRanking.h"

#include "engine/ui/Button.h"
#include "engine/core/Scene.h"
#include "services/SDKUtil.h"

void TestRanking::start() {
  if (rankind != nullptr) {
    rankind->addListener([] { SDKUtil::Instance().CallRanking(); });
  }
  if (achievement != nullptr) {
    achievement->addListener([] { SDKUtil::Instance().CallAchievement(); });
  }
}

void TestRanking::remapReferences(const engine::CloneMap& map) {
  rankind = map.map(rankind);
  achievement = map.map(achievement);
}
