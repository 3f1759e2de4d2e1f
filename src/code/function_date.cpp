// The date functions, registered at the end of the miscellaneous family's order.
#include <cmath>

#include "code/builtin.h"
#include "code/date_time.h"
#include "code/function_misc.h"

namespace hearth {

namespace chr = std::chrono;

namespace {

// One millisecond as a fraction of a day; Compare treats values closer than this as equal.
constexpr double kOneMillisecond = 1.0 / kMillisecondsPerDay;

// Years and months keep the day of the month, or take the month's last day.
double IncrementMonths(double value, int64_t months) {
  const DateParts parts = DecodeDateTime(value);
  const int64_t year = static_cast<int>(parts.date.year());
  const int64_t month = static_cast<unsigned>(parts.date.month());
  // Counts over 240000 months leave the value unchanged, which keeps the new year within what
  // chr::year can hold.
  if (std::llabs(months) > 12 * 20000) return value;  // far beyond any calendar year
  // Months are counted from year 0, and the year uses floor division so negative totals work. For
  // example, 31 January 2001 plus 1 gives total 24013, which is February 2001; the 31st is not
  // valid there, so the date falls to 28 February. A total of -1 gives year -1, month 12.
  const int64_t total = year * 12 + (month - 1) + months;
  const int64_t newYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const int64_t newMonth = total - newYear * 12 + 1;
  chr::year_month_day ymd{chr::year{static_cast<int>(newYear)}, chr::month{static_cast<unsigned>(newMonth)},
                          parts.date.day()};
  if (!ymd.ok()) ymd = chr::year_month_day_last{ymd.year(), chr::month_day_last{ymd.month()}};
  return EncodeDateTime({ymd, parts.millisecond});
}

// The shift is done on the continuous line because adding a raw 0.25 to -1.25 (29 December 06:00)
// would give -1.0, midnight of that day, instead of 12:00.
double IncrementDays(double value, double days) { return LinearToDate(DateToLinear(value) + days); }

struct Parts {
  int64_t year, month, day, hour, minute, second, dayOfYear;
  chr::sys_days days;
};
// The time fields come from whole seconds, with the milliseconds dropped. Millisecond 45296789
// gives 45296 s, which is 12:34:56. dayOfYear is 1-based, so 1 February is 32.
Parts Split(double value) {
  const DateParts d = DecodeDateTime(value);
  const chr::sys_days days{d.date};
  const int64_t seconds = d.millisecond / 1000;
  return {static_cast<int>(d.date.year()),
          static_cast<unsigned>(d.date.month()),
          static_cast<unsigned>(d.date.day()),
          seconds / 3600,
          seconds / 60 % 60,
          seconds % 60,
          (days - chr::sys_days{d.date.year() / chr::January / 1}).count() + 1,
          days};
}

// 1 January 2021 is a Friday (ISO 5), so its Thursday is 31 December 2020. That is day 365 of 2020
// counted from 0, and 365 / 7 + 1 gives week 53 of 2020.
int64_t IsoWeek(chr::sys_days days) {
  // The week belongs to the year of its Thursday.
  const unsigned weekday = chr::weekday{days}.iso_encoding();  // Monday 1 ... Sunday 7
  const chr::sys_days thursday = days + chr::days{4 - static_cast<int>(weekday)};
  const chr::year year = chr::year_month_day{thursday}.year();
  return (thursday - chr::sys_days{year / chr::January / 1}).count() / 7 + 1;
}

// Always non-negative, whatever the order of the two arguments.
double Span(double a, double b) { return std::fabs(DateToLinear(a) - DateToLinear(b)); }

int Compare(double a, double b) {
  if (std::fabs(a - b) < kOneMillisecond) return 0;
  return a < b ? -1 : 1;
}

// Before day 0 the fraction is negative, so fabs is needed: -1.25 gives 0.25, which is 06:00.
double TimeOf(double value) { return std::fabs(value - std::trunc(value)); }

double CreateDatetime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
  double date = 0, time = 0;
  // Any invalid part gives 0, the value of day 0 at midnight.
  if (!EncodeDate(year, month, day, date) || !EncodeTime(hour, minute, second, time)) return 0;
  // Before day 0 the time is subtracted, because the fraction's size still counts from midnight:
  // day -1 with 06:00 gives -1.25.
  return date < 0 ? date - time : date + time;
}

bool ValidDatetime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute, int64_t second) {
  double date = 0, time = 0;
  return EncodeDate(year, month, day, date) && EncodeTime(hour, minute, second, time);
}

// Hours before this day plus the hour; 2 January 03:00 gives 27.
int64_t HourOfYear(const Parts& p) { return p.hour + (p.dayOfYear - 1) * 24; }
int64_t MinuteOfYear(const Parts& p) { return p.minute + HourOfYear(p) * 60; }

double DaysInMonth(double value) {
  const chr::year_month_day d = DecodeDateTime(value).date;
  // The last day of the decoded month: 28 or 29 for February, depending on the year.
  return static_cast<unsigned>(chr::year_month_day_last{d.year(), chr::month_day_last{d.month()}}.day());
}

}  // namespace

void RegisterDateFunctions() {
  // Every getter decodes through Split. The spans divide the day difference by average lengths:
  // 365.25 for a year and 30.4375 (365.25 / 12) for a month. date_compare_datetime compares on the
  // continuous line so that times before day 0 order correctly. date_is_today compares calendar
  // dates only.
  RegisterFunctions("date", {
      Builtin("date_current_datetime", [] { return CurrentDateTime(); }),
      Builtin("date_current_date", [] { return std::trunc(CurrentDateTime()); }),
      Builtin("date_current_time", [] { return TimeOf(CurrentDateTime()); }),
      Builtin<&CreateDatetime>("date_create_datetime"),
      Builtin("date_create_date",
              [](int64_t year, int64_t month, int64_t day) {
                double date = 0;
                // An invalid date gives 0.0, the same value as day 0; date_valid_date tells the
                // two cases apart.
                return EncodeDate(year, month, day, date) ? date : 0.0;
              }),
      Builtin("date_create_time",
              [](int64_t hour, int64_t minute, int64_t second) {
                double time = 0;
                // An invalid time gives 0.0, the same value as midnight.
                return EncodeTime(hour, minute, second, time) ? time : 0.0;
              }),
      Builtin<&ValidDatetime>("date_valid_datetime"),
      Builtin("date_valid_date",
              [](int64_t year, int64_t month, int64_t day) {
                double date = 0;
                return EncodeDate(year, month, day, date);
              }),
      Builtin("date_valid_time",
              [](int64_t hour, int64_t minute, int64_t second) {
                double time = 0;
                return EncodeTime(hour, minute, second, time);
              }),
      Builtin("date_inc_year", [](double date, int64_t years) { return IncrementMonths(date, years * 12); }),
      Builtin("date_inc_month", [](double date, int64_t months) { return IncrementMonths(date, months); }),
      Builtin("date_inc_week",
              [](double date, int64_t weeks) { return IncrementDays(date, static_cast<double>(weeks) * 7); }),
      Builtin("date_inc_day", [](double date, int64_t days) { return IncrementDays(date, static_cast<double>(days)); }),
      Builtin("date_inc_hour",
              [](double date, int64_t hours) { return IncrementDays(date, static_cast<double>(hours) / 24); }),
      Builtin("date_inc_minute",
              [](double date, int64_t minutes) { return IncrementDays(date, static_cast<double>(minutes) / 1440); }),
      Builtin("date_inc_second",
              [](double date, int64_t seconds) { return IncrementDays(date, static_cast<double>(seconds) / 86400); }),
      Builtin("date_get_year", [](double date) { return Split(date).year; }),
      Builtin("date_get_month", [](double date) { return Split(date).month; }),
      Builtin("date_get_week", [](double date) { return IsoWeek(Split(date).days); }),
      Builtin("date_get_day", [](double date) { return Split(date).day; }),
      Builtin("date_get_hour", [](double date) { return Split(date).hour; }),
      Builtin("date_get_minute", [](double date) { return Split(date).minute; }),
      Builtin("date_get_second", [](double date) { return Split(date).second; }),
      // 1 Sunday ... 7 Saturday
      Builtin("date_get_weekday",
              [](double date) { return static_cast<int32_t>(chr::weekday{Split(date).days}.c_encoding() + 1); }),
      Builtin("date_get_day_of_year", [](double date) { return Split(date).dayOfYear; }),
      Builtin("date_get_hour_of_year", [](double date) { return HourOfYear(Split(date)); }),
      Builtin("date_get_minute_of_year", [](double date) { return MinuteOfYear(Split(date)); }),
      Builtin("date_get_second_of_year",
              [](double date) {
                const Parts p = Split(date);
                // 2 January 00:01:05 gives minute of year 24 * 60 + 1 = 1441, and 1441 * 60 + 5 =
                // 86465 seconds.
                return p.second + MinuteOfYear(p) * 60;
              }),
      Builtin("date_year_span", [](double a, double b) { return Span(a, b) / 365.25; }),
      Builtin("date_month_span", [](double a, double b) { return Span(a, b) / 30.4375; }),
      Builtin("date_week_span", [](double a, double b) { return Span(a, b) / 7; }),
      Builtin("date_day_span", [](double a, double b) { return Span(a, b); }),
      Builtin("date_hour_span", [](double a, double b) { return Span(a, b) * 24; }),
      Builtin("date_minute_span", [](double a, double b) { return Span(a, b) * 1440; }),
      Builtin("date_second_span", [](double a, double b) { return Span(a, b) * 86400; }),
      Builtin("date_compare_datetime", [](double a, double b) { return Compare(DateToLinear(a), DateToLinear(b)); }),
      Builtin("date_compare_date", [](double a, double b) { return Compare(std::trunc(a), std::trunc(b)); }),
      Builtin("date_compare_time", [](double a, double b) { return Compare(TimeOf(a), TimeOf(b)); }),
      Builtin("date_date_of", [](double date) { return std::trunc(date); }),
      Builtin("date_time_of", [](double date) { return TimeOf(date); }),
      Builtin("date_datetime_string", [](double date) { return DateTimeString(date); }),
      Builtin("date_date_string", [](double date) { return DateString(date); }),
      Builtin("date_time_string", [](double date) { return TimeString(date); }),
      Builtin<&DaysInMonth>("date_days_in_month"),
      Builtin("date_days_in_year", [](double date) { return DecodeDateTime(date).date.year().is_leap() ? 366 : 365; }),
      Builtin("date_leap_year", [](double date) { return DecodeDateTime(date).date.year().is_leap(); }),
      Builtin("date_is_today",
              [](double date) { return DecodeDateTime(date).date == DecodeDateTime(CurrentDateTime()).date; }),
  });
}

}  // namespace hearth
