// The engine's random draws: bounds, spread, and the same numbers from the same seed on every build.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

using engine::Random;

// The numbers seed 1 and seed 7 must give wherever the game runs (desktop, browser, node): the
// levels a seed builds hang on them. Worked out apart from this code, from the generator's
// definition and the rejection rule.
TEST(Random, DrawsTheSameNumbersOnEveryBuild) {
  Random one(1);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) {
    ints.push_back(one.range(0, 100));
  }
  EXPECT_EQ(ints, (std::vector<int>{28, 62, 30, 46, 84, 9, 28, 65}));

  Random seven(7);
  std::vector<int> spins;
  for (int i = 0; i < 4; ++i) {
    spins.push_back(seven.range(-600, 600));
  }
  EXPECT_EQ(spins, (std::vector<int>{15, -150, -522, -354}));

  Random floats(1);
  EXPECT_FLOAT_EQ(floats.range(0.0f, 10.0f), 1.3387664556503296f);
  EXPECT_FLOAT_EQ(floats.range(0.0f, 10.0f), 1.3640704154968262f);
  EXPECT_FLOAT_EQ(floats.range(0.0f, 10.0f), 4.512148857116699f);
}

TEST(Random, IntegerDrawsStayInTheirRangeAndReachEveryValue) {
  struct Case {
    int lo, hi;
  };
  for (const Case c : {Case{0, 1}, Case{0, 3}, Case{-5, 5}, Case{-600, 600}, Case{10, 17}}) {
    Random r(3);
    std::vector<int> seen(static_cast<std::size_t>(c.hi - c.lo), 0);
    const int draws = 200 * static_cast<int>(seen.size());
    for (int i = 0; i < draws; ++i) {
      const int v = r.range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      ++seen[static_cast<std::size_t>(v - c.lo)];
    }
    for (const int n : seen) {
      // 200 expected per value; a biased or stuck mapping falls far outside this.
      EXPECT_GT(n, 120) << c.lo << ".." << c.hi;
      EXPECT_LT(n, 280) << c.lo << ".." << c.hi;
    }
  }
}

TEST(Random, EmptyAndWidestIntegerRanges) {
  Random r(1);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, -3), 5);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 64; ++i) {
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

TEST(Random, FloatDrawsIncludeBothBounds) {
  EXPECT_EQ(Random::closed(0, 1000, -2.0f, 3.0f), -2.0f);
  EXPECT_EQ(Random::closed(1000, 1000, -2.0f, 3.0f), 3.0f);
  EXPECT_EQ(Random::closed(500, 1000, -2.0f, 3.0f), 0.5f);
  EXPECT_EQ(Random::closed(5000, 1000, -2.0f, 3.0f), 3.0f);  // out of range holds at the top
  EXPECT_EQ(Random::closed(7, 0, 1.0f, 2.0f), 1.0f);

  Random r(9);
  float lo = 1.0f;
  float hi = 0.0f;
  for (int i = 0; i < 10000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

}  // namespace
