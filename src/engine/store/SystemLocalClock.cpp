// The system's clock in local time, through the C library's time zone rules.
#include "engine/store/SystemLocalClock.h"

#include <ctime>

namespace engine {

LocalTime SystemLocalClock::now() const {
  using namespace std::chrono;
  const auto utc = system_clock::now();
  const auto whole = floor<seconds>(utc);
  const std::time_t secs = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm tm{};
  localtime_r(&secs, &tm);
  const year_month_day date{year{tm.tm_year + 1900}, month{static_cast<unsigned>(tm.tm_mon + 1)},
                            day{static_cast<unsigned>(tm.tm_mday)}};
  return LocalTime{local_days{date}} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} +
         duration_cast<microseconds>(utc - whole);
}

}  // namespace engine
