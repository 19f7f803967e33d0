// The advertisement placements, by the ids the native activity knows them by.
#pragma once

#include <cstdint>

enum class ADVideoID : std::int32_t {
  None = 0,
  Banner = 1,        ///< Its load is recorded; only PlayBanner shows it, and no flow calls that.
  EnterOther = 11,   ///< The interstitial between levels.
  OfflineCoin = 21,  ///< The rewarded video that continues a failed attempt.
  Death = 22,        ///< Rewarded: its reward continues too, its non-reward withdraws the offer.
  EndCoin = 23,
  WeaponLvMax = 24,
};

constexpr int toId(ADVideoID id) { return static_cast<int>(id); }
