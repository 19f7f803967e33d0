// When the player earns each award, and where scores go.
#include "services/PlayerRecords.h"

#include "services/SDKUtil.h"
#include "state/GlobalDataCenter.h"

#include <string>

namespace {
/// A run's score worth the ranking: more than nothing.
constexpr int kMinRankedScore = 1;
}  // namespace

bool PlayerRecords::Earn(const Award& award) {
  GlobalDataCenter& data = GlobalDataCenter::Instance();
  // For example "award_first_smash"; changing an id makes its award count as not yet reported.
  const std::string key = "award_" + std::string(award.id);
  if (data.HasParam(key)) {
    return false;
  }
  // Stored before reporting, so a later call for the same award stops at the check above.
  data.SetParam(key, 1);
  SDKUtil::Instance().UnlockAchievement(award.id, award.title);
  return true;
}

void PlayerRecords::onSmash(int scores) {
  // Tried on every smash; Earn lets only the first one through.
  Earn(kFirstSmash);
  if (scores >= 100) {
    Earn(kScore100);
  }
}

void PlayerRecords::onFire() { Earn(kFirstFire); }

void PlayerRecords::onLevel(int level) {
  // Separate tests rather than a chain, so level 12 tries both the level 5 and level 10 awards.
  if (level >= 5) {
    Earn(kLevel5);
  }
  if (level >= 10) {
    Earn(kLevel10);
  }
  if (level >= 25) {
    Earn(kLevel25);
  }
}

void PlayerRecords::onFinish(bool continued) { Earn(continued ? kComeback : kCleanLevel); }

void PlayerRecords::onCrash(int scores, int level) {
  // A run that ends with 0 points is not submitted.
  if (scores >= kMinRankedScore) {
    SDKUtil::Instance().SubmitScore(scores, level);
  }
}
