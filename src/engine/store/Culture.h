// The player's culture for date, time and number texts: a long date, a general date and time, a long
// time, written with the user's locale and read back with it or with the C locale.
#pragma once

#include "engine/store/LocalClock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Culture {
 public:
  /// The user's culture (LC_ALL, else LC_TIME, else LANG), or the invariant one when none is set
  /// or the named locale is not installed.
  static Culture user();
  /// The culture of an installed locale ("de_DE.UTF-8"), or nothing when it is not installed.
  static std::optional<Culture> named(const std::string& locale);
  /// The C locale's culture, with four-digit years.
  static Culture invariant();

  /// The locale's name, "C" for the invariant culture.
  const std::string& name() const;
  /// The separator the culture writes numbers with: "." in the invariant culture, "," in many.
  const std::string& decimalSeparator() const;

  /// Weekday, day, month name and year, no time of day: "Tuesday, 22 December 2026".
  std::string longDate(LocalTime t) const;
  /// The short date (four-digit year) and the long time, to the whole second:
  /// "12/22/2026 19:02:10" in the invariant culture.
  std::string generalDateTime(LocalTime t) const;
  /// The time of day to the second: "19:02:10".
  std::string longTime(LocalTime t) const;

  /// Reads a long date (as midnight starting that day) or a general date and time, written in
  /// this culture or in the invariant one. Nothing for any other text.
  std::optional<LocalTime> parse(std::string_view text) const;

 private:
  struct Impl;
  explicit Culture(std::shared_ptr<const Impl> impl);
  std::shared_ptr<const Impl> m_impl;
};

}  // namespace engine
