/*
 * Converts between calendar dates and day numbers counted from 30 December 1899, with the time of
 * day as the fractional part, and formats them in the environment's locale. For negative day
 * numbers the fraction is read by its size and goes backward from the whole part, so -1.25 is day
 * -1 plus a quarter day. DateToLinear and LinearToDate map these values to and from a scale that
 * rises steadily with time.
 */
#include "code/date_time.h"

#include <time.h>

#include <cmath>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>


namespace hearth {

namespace chr = std::chrono;

namespace {

// Day number 0: 31 December 1899 is 1 and 1 January 1900 is 2.
constexpr chr::sys_days kDayZero = chr::sys_days{chr::year{1899} / chr::December / 30};
// Day numbers are kept where the calendar arithmetic is defined (years within
// roughly -25000 to 29000); larger values are no dates anyway.
constexpr double kDayLimit = 10000000.0;

double DayNumber(const chr::year_month_day& ymd) {
  return static_cast<double>((chr::sys_days{ymd} - kDayZero).count());
}

chr::year_month_day DayToDate(int64_t day) { return chr::year_month_day{kDayZero + chr::days{day}}; }

// The size of the fraction is used whatever the sign: 0.5 and -1.5 both give half a day of
// milliseconds.
int64_t TimeOfDayMs(double value) {
  return static_cast<int64_t>(std::llround(std::fabs(value - std::trunc(value)) * kMillisecondsPerDay));
}

}  // namespace

bool EncodeDate(int64_t year, int64_t month, int64_t day, double& out) {
  // The ranges are checked before the casts to int and unsigned, so no value wraps. ok() then
  // rejects dates such as 30 February 2000.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  const chr::year_month_day ymd{chr::year{static_cast<int>(year)}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return false;
  out = DayNumber(ymd);
  return true;
}

bool EncodeTime(int64_t hour, int64_t minute, int64_t second, double& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  // 12:00:00 gives 43200 / 86400 = 0.5.
  out = static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
  return true;
}

double EncodeDateTime(const DateParts& parts) {
  const double day = DayNumber(parts.date);
  const double time = static_cast<double>(parts.millisecond) / kMillisecondsPerDay;
  // The time moves away from zero on negative days: day -1 with a quarter day gives -1.25. Day 0
  // counts as positive.
  return day < 0 ? day - time : day + time;
}

DateParts DecodeDateTime(double value) {
  // Values out of range and NaN decode as day 0 at midnight.
  if (!(std::fabs(value) < kDayLimit)) value = 0;  // also NaN
  // trunc rounds toward zero, so -1.25 gives day -1 and a quarter day.
  int64_t day = static_cast<int64_t>(std::trunc(value));
  int64_t ms = TimeOfDayMs(value);
  // A fraction just under 1 rounds to a whole day of milliseconds and must move to the next day.
  if (ms >= 86400000) {  // a time that rounds up to the next midnight
    ms -= 86400000;
    ++day;
  }
  return {DayToDate(day), ms};
}

// -1.25 gives -1 + 0.25 = -0.75.
double DateToLinear(double value) {
  if (value >= 0) return value;
  const double day = std::trunc(value);
  return day + std::fabs(value - day);
}

// The inverse of DateToLinear: -0.75 floors to -1, leaves 0.25, and gives -1.25.
double LinearToDate(double days) {
  if (days >= 0) return days;
  const double day = std::floor(days);
  const double time = days - day;
  return day - time;
}

double CurrentDateTime() {
  const auto now = chr::system_clock::now();
  const std::time_t seconds = chr::system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r gives the local-zone calendar fields without the shared static buffer of
  // localtime.
  localtime_r(&seconds, &local);
  const chr::year_month_day ymd{chr::year{local.tm_year + 1900}, chr::month{static_cast<unsigned>(local.tm_mon + 1)},
                                chr::day{static_cast<unsigned>(local.tm_mday)}};
  // The milliseconds come from the same clock reading as the whole seconds.
  const auto subsecond = chr::duration_cast<chr::milliseconds>(now.time_since_epoch()).count() % 1000;
  const int64_t ms = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * int64_t{1000} + subsecond;
  return EncodeDateTime({ymd, ms});
}

namespace {

// The user's formats come from the environment's locale; a broken locale setting
// falls back to the plain one rather than failing.
const std::locale& UserLocale() {
  // The locale is built once, on first use.
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::exception&) {
      return std::locale::classic();
    }
  }();
  return locale;
}

std::string Format(double value, const char* format) {
  const DateParts parts = DecodeDateTime(value);
  std::tm tm{};
  tm.tm_year = static_cast<int>(parts.date.year()) - 1900;
  tm.tm_mon = static_cast<int>(static_cast<unsigned>(parts.date.month())) - 1;
  tm.tm_mday = static_cast<int>(static_cast<unsigned>(parts.date.day()));
  // put_time reads the weekday and the day of the year straight from tm, and nothing normalizes
  // tm, so both are filled in here.
  tm.tm_wday = static_cast<int>(chr::weekday{chr::sys_days{parts.date}}.c_encoding());
  tm.tm_yday = static_cast<int>(
      (chr::sys_days{parts.date} - chr::sys_days{parts.date.year() / chr::January / 1}).count());
  const int64_t seconds = parts.millisecond / 1000;
  tm.tm_hour = static_cast<int>(seconds / 3600);
  tm.tm_min = static_cast<int>(seconds / 60 % 60);
  tm.tm_sec = static_cast<int>(seconds % 60);
  // -1 leaves daylight saving unknown.
  tm.tm_isdst = -1;
  std::ostringstream out;
  out.imbue(UserLocale());
  out << std::put_time(&tm, format);
  return out.str();
}

}  // namespace

// %x and %X are the locale's date and time formats.
std::string DateString(double value) { return Format(value, "%x"); }
std::string TimeString(double value) { return Format(value, "%X"); }
std::string DateTimeString(double value) {
  // A value with no time part prints as a date only: 2.0 gives just the date, 2.5 the date and
  // time.
  if (DecodeDateTime(value).millisecond == 0) return DateString(value);
  return Format(value, "%x %X");
}

}  // namespace hearth
