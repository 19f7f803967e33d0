// Date and time texts: what the invariant culture writes, that every text written reads back,
// in any installed culture, and that other texts do not read at all.
#include "engine/store/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::Culture;
using engine::LocalTime;
using namespace std::chrono;

LocalTime at(year_month_day d, hours h = 0h, minutes m = 0min, seconds s = 0s) {
  return LocalTime{local_days{d}} + h + m + s;
}

const LocalTime kMoments[] = {
    at(2026y / December / 22, 19h, 2min, 10s),
    at(2024y / February / 29),                     // a leap day, at midnight
    at(1999y / December / 31, 23h, 59min, 59s),
    at(2069y / January / 1, 12h),                  // beyond what two-digit years could tell
    at(2026y / March / 29, 2h, 30min) + 750ms,     // a fraction is dropped
};

/// Every text a culture writes reads back: the general form to the whole second, the long date
/// as midnight starting the day.
void expectRoundTrips(const Culture& c) {
  for (const LocalTime t : kMoments) {
    const std::string general = c.generalDateTime(t);
    const std::string date = c.longDate(t);
    EXPECT_EQ(c.parse(general), floor<seconds>(t)) << c.name() << ": " << general;
    EXPECT_EQ(c.parse(date), floor<days>(t)) << c.name() << ": " << date;
    // What the invariant culture wrote reads back in this one as well.
    EXPECT_EQ(c.parse(Culture::invariant().generalDateTime(t)), floor<seconds>(t)) << c.name();
  }
}

TEST(Culture, InvariantTextsAreTheCLocaleFormsWithFourDigitYears) {
  const Culture c = Culture::invariant();
  const LocalTime t = at(2026y / December / 22, 19h, 2min, 10s) + 999ms;
  EXPECT_EQ(c.longDate(t), "Tuesday, 22 December 2026");
  EXPECT_EQ(c.generalDateTime(t), "12/22/2026 19:02:10");
  EXPECT_EQ(c.longTime(t), "19:02:10");
  EXPECT_EQ(c.name(), "C");
}

TEST(Culture, InvariantTextsReadBackAsWritten) { expectRoundTrips(Culture::invariant()); }

TEST(Culture, TextsOfNoKnownFormDoNotRead) {
  const Culture c = Culture::invariant();
  for (const char* text : {"", "garbage", "12/22/2026", "13/01/2026 10:00:00", "02/30/2026 10:00:00",
                           "12/22/2026 25:00:00", "Tuesday, 32 December 2026",
                           "12/22/2026 19:02:10 and more", "19:02:10"}) {
    EXPECT_EQ(c.parse(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(Culture, EveryInstalledCultureReadsBackWhatItWrites) {
  // Only the locales installed on the machine can be tried; the C locale always is.
  int tried = 0;
  for (const char* name : {"de_DE.UTF-8", "en_US.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8",
                           "ar_EG.UTF-8", "ru_RU.UTF-8", "C.UTF-8"}) {
    if (const auto c = Culture::named(name)) {
      SCOPED_TRACE(name);
      expectRoundTrips(*c);
      ++tried;
    }
  }
  EXPECT_GE(tried, 1);
}

TEST(Culture, UserCultureFallsBackToTheInvariantOneWhenItsLocaleIsMissing) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old != nullptr ? old : "";
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
  const Culture c = Culture::user();
  if (old != nullptr) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  EXPECT_EQ(c.name(), "C");
  EXPECT_EQ(Culture::named("xx_NOWHERE.UTF-8"), std::nullopt);
  expectRoundTrips(c);
}

}  // namespace
