// The generic single-instance base: one instance per type, made on first use, also through a
// constructor that is not public.
#include "state/Singleton.h"

#include <gtest/gtest.h>

namespace {

int made = 0;

class Service : public Singleton<Service> {
 public:
  int calls = 0;

 private:
  friend class Singleton<Service>;
  Service() { ++made; }
};

class Other : public Singleton<Other> {
  friend class Singleton<Other>;
  Other() = default;
};

TEST(Singleton, FirstUseMakesTheOneInstanceThroughAPrivateConstructor) {
  // The instance lives for the whole process, so the test may meet it already made (repeated or
  // shuffled runs): what it checks holds either way.
  Service& a = Service::Instance();
  const int calls = a.calls;
  ++a.calls;
  Service& b = Service::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(b.calls, calls + 1);
  EXPECT_EQ(made, 1);
  EXPECT_NE(static_cast<void*>(&Other::Instance()), static_cast<void*>(&a));
  static_assert(!std::is_copy_constructible_v<Service>);
  static_assert(!std::is_default_constructible_v<Service>);
}

}  // namespace
