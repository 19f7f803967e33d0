// Date and time texts through the C library's locale data (strftime_l, and strptime under uselocale).
#include "engine/store/Culture.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono;

/// The patterns one culture writes with.
struct Patterns {
  std::string longDate;
  std::string general;
  // Only written: parse does not read a time on its own.
  std::string longTime;
};

// Years have four digits so that the century survives reading back.
const Patterns kInvariant{"%A, %d %B %Y", "%m/%d/%Y %H:%M:%S", "%H:%M:%S"};

// locale_t is a pointer type to the C library, so unique_ptr can own one with freelocale as its
// deleter.
struct LocaleFree {
  void operator()(locale_t l) const {
    if (l != static_cast<locale_t>(nullptr)) {
      freelocale(l);
    }
  }
};
using Locale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleFree>;

// Null when the locale is not installed, which named checks. Only the time category is loaded, so
// the decimal separator needs a locale of its own.
Locale makeLocale(const std::string& name) {
  return Locale(newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr)));
}

// Fills the weekday and day of the year too, as strftime prints tm_wday without working it out. 22
// December 2026, 19:02:10 gives tm_year 126, tm_mon 11, tm_mday 22, tm_wday 2 and tm_yday 355.
std::tm toTm(LocalTime t) {
  // Floor, not truncation, so a time before 1970 still has a time of day counted up from its
  // midnight.
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> tod{floor<seconds>(t - day)};
  std::tm tm{};
  tm.tm_year = static_cast<int>(ymd.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
  tm.tm_hour = static_cast<int>(tod.hours().count());
  tm.tm_min = static_cast<int>(tod.minutes().count());
  tm.tm_sec = static_cast<int>(tod.seconds().count());
  tm.tm_wday = static_cast<int>(weekday{day}.c_encoding());
  tm.tm_yday = static_cast<int>((day - local_days{ymd.year() / January / 1}).count());
  return tm;
}

std::string format(locale_t loc, const std::string& pattern, LocalTime t) {
  const std::tm tm = toTm(t);
  std::array<char, 256> buf{};
  // Returns 0 when the text and its terminator do not fit in the buffer; the result is then empty.
  const std::size_t n = strftime_l(buf.data(), buf.size(), pattern.c_str(), &tm, loc);
  return std::string(buf.data(), n);
}

/// Reads `text` with `pattern` as a whole (surrounding blanks aside).
std::optional<LocalTime> read(locale_t loc, const std::string& pattern, const std::string& text) {
  std::tm tm{};
  // A zeroed tm has day 0, which is no valid date. The hours, minutes and seconds stay 0 for a
  // pattern without them, so a long date reads as midnight.
  tm.tm_mday = 1;
  // strptime under the locale for this thread, rather than strptime_l, which not every C library has.
  const locale_t previous = uselocale(loc);
  const char* end = strptime(text.c_str(), pattern.c_str(), &tm);
  // Restored before any return, or the rest of this thread would go on under `loc`.
  uselocale(previous);
  if (end == nullptr) {
    return std::nullopt;
  }
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) {
    ++end;
  }
  // strptime stops where its pattern ends, so leftover text has to be refused here.
  if (*end != '\0') {
    return std::nullopt;
  }
  // strptime checks fields one by one; ok() also refuses days the month does not have, such as
  // 02/30/2026. tm_wday is not looked at.
  const year_month_day ymd{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                           day{static_cast<unsigned>(tm.tm_mday)}};
  if (!ymd.ok() || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 ||
      tm.tm_sec < 0 || tm.tm_sec > 60) {
    return std::nullopt;
  }
  // Second 60 is let through and carries over: 23:59:60 becomes midnight of the next day.
  return LocalTime{local_days{ymd}} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

/// The locale's short date with a four-digit year, then its long time.
Patterns localePatterns(locale_t loc) {
  std::string date = nl_langinfo_l(D_FMT, loc);
  // Two-digit years would lose the century: "%d.%m.%y" becomes "%d.%m.%Y". The search goes on from
  // the replaced spot, which no longer matches, so the loop ends.
  for (std::size_t at = date.find("%y"); at != std::string::npos; at = date.find("%y", at)) {
    date[at + 1] = 'Y';
  }
  // The long date keeps the invariant order, but format fills in the locale's own day and month
  // names.
  return {kInvariant.longDate, date + " " + nl_langinfo_l(T_FMT, loc), nl_langinfo_l(T_FMT, loc)};
}

// Also catches names such as "C.UTF-8", which get the invariant culture without a lookup.
bool isCLocaleName(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

}  // namespace

struct Culture::Impl {
  // The locale asked for, even when its patterns were replaced by the invariant ones.
  std::string name;
  Locale own;  ///< The culture's locale.
  Locale c;    ///< The C locale, for the invariant patterns.
  Patterns patterns;
  std::string decimal = ".";  ///< The number format's decimal separator.

  /// Whether every form written with `patterns` reads back as what was written.
  bool roundTrips() const {
    // An evening hour exposes a 12-hour clock without a morning or evening mark, where 19:02:10
    // would read back as 07:02:10. The second probe has a one-digit day and month.
    const LocalTime probes[] = {local_days{2026y / December / 22} + 19h + 2min + 10s,
                                local_days{2031y / January / 5} + 7h + 45min + 59s};
    for (const LocalTime t : probes) {
      // read's empty result compares unequal to any time, so an unreadable text fails as well. A
      // long date has no time of day and is compared with its midnight.
      if (read(own.get(), patterns.general, format(own.get(), patterns.general, t)) != t ||
          read(own.get(), patterns.longDate, format(own.get(), patterns.longDate, t)) !=
              floor<days>(t)) {
        return false;
      }
    }
    return true;
  }
};

Culture::Culture(std::shared_ptr<const Impl> impl) : m_impl(std::move(impl)) {}

Culture Culture::invariant() {
  auto impl = std::make_shared<Impl>();
  impl->name = "C";
  impl->own = makeLocale("C");
  impl->c = makeLocale("C");
  impl->patterns = kInvariant;
  return Culture(std::move(impl));
}

std::optional<Culture> Culture::named(const std::string& locale) {
  if (isCLocaleName(locale)) {
    return invariant();
  }
  Locale own = makeLocale(locale);
  if (!own) {
    return std::nullopt;
  }
  auto impl = std::make_shared<Impl>();
  impl->name = locale;
  // Must come before the move below, which leaves `own` null.
  impl->patterns = localePatterns(own.get());
  impl->own = std::move(own);
  impl->c = makeLocale("C");
  if (const locale_t numeric = newlocale(LC_NUMERIC_MASK, locale.c_str(), static_cast<locale_t>(nullptr));
      numeric != static_cast<locale_t>(nullptr)) {
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    if (radix != nullptr && *radix != '\0') {
      // Copied into the string before freelocale, as the text belongs to the locale.
      impl->decimal = radix;
    }
    freelocale(numeric);
  }
  // A locale whose texts do not read back writes the invariant ones, so a value written is
  // always read back.
  if (!impl->roundTrips()) {
    // Patterns and locale change together, or the invariant patterns would still be written with
    // the locale's names. The name and the decimal separator stay.
    impl->patterns = kInvariant;
    impl->own = makeLocale("C");
  }
  return Culture(std::move(impl));
}

Culture Culture::user() {
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(var);
    if (value != nullptr && *value != '\0') {
      // The first variable that is set decides: if its locale is not installed the result is
      // invariant, and later variables are not tried.
      return named(value).value_or(invariant());
    }
  }
  return invariant();
}

const std::string& Culture::name() const { return m_impl->name; }

const std::string& Culture::decimalSeparator() const { return m_impl->decimal; }

std::string Culture::longDate(LocalTime t) const {
  return format(m_impl->own.get(), m_impl->patterns.longDate, t);
}

std::string Culture::generalDateTime(LocalTime t) const {
  return format(m_impl->own.get(), m_impl->patterns.general, t);
}

std::string Culture::longTime(LocalTime t) const {
  return format(m_impl->own.get(), m_impl->patterns.longTime, t);
}

std::optional<LocalTime> Culture::parse(std::string_view text) const {
  // strptime needs a terminated string, which a string_view does not promise.
  const std::string s(text);
  const Impl& i = *m_impl;
  // The culture's own patterns go first, so in a day-first locale "03/04/2026 10:00:00" is 3
  // April. "12/22/2026 19:02:10" fails there, as there is no month 22, and the invariant pattern
  // then reads it as 22 December.
  for (const auto& [loc, p] : {std::pair{i.own.get(), &i.patterns}, std::pair{i.c.get(), &kInvariant}}) {
    if (auto t = read(loc, p->general, s)) {
      return t;
    }
    if (auto t = read(loc, p->longDate, s)) {
      return t;
    }
  }
  return std::nullopt;
}

}  // namespace engine
