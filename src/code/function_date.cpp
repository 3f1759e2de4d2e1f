// The date functions of the miscellaneous family.
#include <cmath>

#include "code/date_time.h"
#include "code/function_math.h"
#include "code/function_misc.h"
#include "code/function_registry.h"

namespace hearth {

namespace chr = std::chrono;

namespace {

constexpr double kOneMillisecond = 1.0 / kMillisecondsPerDay;

int64_t Arg(const RValue* args, int i) { return IntegerArgument(args[i]); }

// Years and months keep the day of the month, or take the month's last day.
double IncrementMonths(double value, int64_t months) {
  const DateParts parts = DecodeDateTime(value);
  const int64_t year = static_cast<int>(parts.date.year());
  const int64_t month = static_cast<unsigned>(parts.date.month());
  if (std::llabs(months) > 12 * 20000) return value;  // far beyond any calendar year
  const int64_t total = year * 12 + (month - 1) + months;
  const int64_t newYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
  const int64_t newMonth = total - newYear * 12 + 1;
  chr::year_month_day ymd{chr::year{static_cast<int>(newYear)}, chr::month{static_cast<unsigned>(newMonth)},
                          parts.date.day()};
  if (!ymd.ok()) ymd = chr::year_month_day_last{ymd.year(), chr::month_day_last{ymd.month()}};
  return EncodeDateTime({ymd, parts.millisecond});
}

double IncrementDays(double value, double days) { return LinearToDate(DateToLinear(value) + days); }

struct Parts {
  int64_t year, month, day, hour, minute, second, dayOfYear;
  chr::sys_days days;
};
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

int64_t IsoWeek(chr::sys_days days) {
  // The week belongs to the year of its Thursday.
  const unsigned weekday = chr::weekday{days}.iso_encoding();  // Monday 1 ... Sunday 7
  const chr::sys_days thursday = days + chr::days{4 - static_cast<int>(weekday)};
  const chr::year year = chr::year_month_day{thursday}.year();
  return (thursday - chr::sys_days{year / chr::January / 1}).count() / 7 + 1;
}

double Span(const RValue* args) { return std::fabs(DateToLinear(args[0].real) - DateToLinear(args[1].real)); }

int Compare(double a, double b) {
  if (std::fabs(a - b) < kOneMillisecond) return 0;
  return a < b ? -1 : 1;
}

double TimeOf(double value) { return std::fabs(value - std::trunc(value)); }

#define HANDLER(name) void name(CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args, RValue& result)

HANDLER(CurrentDatetime) { result.SetReal(CurrentDateTime()); }
HANDLER(CurrentDate) { result.SetReal(std::trunc(CurrentDateTime())); }
HANDLER(CurrentTime) { result.SetReal(TimeOf(CurrentDateTime())); }

HANDLER(CreateDatetime) {
  double date = 0, time = 0;
  if (!EncodeDate(Arg(args, 0), Arg(args, 1), Arg(args, 2), date) ||
      !EncodeTime(Arg(args, 3), Arg(args, 4), Arg(args, 5), time)) {
    return;
  }
  result.SetReal(date < 0 ? date - time : date + time);
}
HANDLER(CreateDate) {
  double date = 0;
  if (EncodeDate(Arg(args, 0), Arg(args, 1), Arg(args, 2), date)) result.SetReal(date);
}
HANDLER(CreateTime) {
  double time = 0;
  if (EncodeTime(Arg(args, 0), Arg(args, 1), Arg(args, 2), time)) result.SetReal(time);
}
HANDLER(ValidDatetime) {
  double date = 0, time = 0;
  result.SetReal(EncodeDate(Arg(args, 0), Arg(args, 1), Arg(args, 2), date) &&
                 EncodeTime(Arg(args, 3), Arg(args, 4), Arg(args, 5), time));
}
HANDLER(ValidDate) {
  double date = 0;
  result.SetReal(EncodeDate(Arg(args, 0), Arg(args, 1), Arg(args, 2), date));
}
HANDLER(ValidTime) {
  double time = 0;
  result.SetReal(EncodeTime(Arg(args, 0), Arg(args, 1), Arg(args, 2), time));
}

HANDLER(IncYear) { result.SetReal(IncrementMonths(args[0].real, Arg(args, 1) * 12)); }
HANDLER(IncMonth) { result.SetReal(IncrementMonths(args[0].real, Arg(args, 1))); }
HANDLER(IncWeek) { result.SetReal(IncrementDays(args[0].real, static_cast<double>(Arg(args, 1)) * 7)); }
HANDLER(IncDay) { result.SetReal(IncrementDays(args[0].real, static_cast<double>(Arg(args, 1)))); }
HANDLER(IncHour) { result.SetReal(IncrementDays(args[0].real, static_cast<double>(Arg(args, 1)) / 24)); }
HANDLER(IncMinute) { result.SetReal(IncrementDays(args[0].real, static_cast<double>(Arg(args, 1)) / 1440)); }
HANDLER(IncSecond) { result.SetReal(IncrementDays(args[0].real, static_cast<double>(Arg(args, 1)) / 86400)); }

HANDLER(GetYear) { result.SetReal(static_cast<double>(Split(args[0].real).year)); }
HANDLER(GetMonth) { result.SetReal(static_cast<double>(Split(args[0].real).month)); }
HANDLER(GetWeek) { result.SetReal(static_cast<double>(IsoWeek(Split(args[0].real).days))); }
HANDLER(GetDay) { result.SetReal(static_cast<double>(Split(args[0].real).day)); }
HANDLER(GetHour) { result.SetReal(static_cast<double>(Split(args[0].real).hour)); }
HANDLER(GetMinute) { result.SetReal(static_cast<double>(Split(args[0].real).minute)); }
HANDLER(GetSecond) { result.SetReal(static_cast<double>(Split(args[0].real).second)); }
HANDLER(GetWeekday) {
  // 1 Sunday ... 7 Saturday
  result.SetReal(chr::weekday{Split(args[0].real).days}.c_encoding() + 1);
}
HANDLER(GetDayOfYear) { result.SetReal(static_cast<double>(Split(args[0].real).dayOfYear)); }
int64_t HourOfYear(const Parts& p) { return p.hour + (p.dayOfYear - 1) * 24; }
int64_t MinuteOfYear(const Parts& p) { return p.minute + HourOfYear(p) * 60; }
HANDLER(GetHourOfYear) { result.SetReal(static_cast<double>(HourOfYear(Split(args[0].real)))); }
HANDLER(GetMinuteOfYear) { result.SetReal(static_cast<double>(MinuteOfYear(Split(args[0].real)))); }
HANDLER(GetSecondOfYear) {
  const Parts p = Split(args[0].real);
  result.SetReal(static_cast<double>(p.second + MinuteOfYear(p) * 60));
}

HANDLER(YearSpan) { result.SetReal(Span(args) / 365.25); }
HANDLER(MonthSpan) { result.SetReal(Span(args) / 30.4375); }
HANDLER(WeekSpan) { result.SetReal(Span(args) / 7); }
HANDLER(DaySpan) { result.SetReal(Span(args)); }
HANDLER(HourSpan) { result.SetReal(Span(args) * 24); }
HANDLER(MinuteSpan) { result.SetReal(Span(args) * 1440); }
HANDLER(SecondSpan) { result.SetReal(Span(args) * 86400); }

HANDLER(CompareDatetime) { result.SetReal(Compare(DateToLinear(args[0].real), DateToLinear(args[1].real))); }
HANDLER(CompareDate) { result.SetReal(Compare(std::trunc(args[0].real), std::trunc(args[1].real))); }
HANDLER(CompareTime) { result.SetReal(Compare(TimeOf(args[0].real), TimeOf(args[1].real))); }

HANDLER(DateOf) { result.SetReal(std::trunc(args[0].real)); }
HANDLER(TimeOfFn) { result.SetReal(TimeOf(args[0].real)); }

HANDLER(DatetimeStringFn) { result.SetString(DateTimeString(args[0].real)); }
HANDLER(DateStringFn) { result.SetString(DateString(args[0].real)); }
HANDLER(TimeStringFn) { result.SetString(TimeString(args[0].real)); }

HANDLER(DaysInMonth) {
  const chr::year_month_day d = DecodeDateTime(args[0].real).date;
  result.SetReal(static_cast<unsigned>(chr::year_month_day_last{d.year(), chr::month_day_last{d.month()}}.day()));
}
HANDLER(DaysInYear) { result.SetReal(DecodeDateTime(args[0].real).date.year().is_leap() ? 366 : 365); }
HANDLER(LeapYear) { result.SetReal(DecodeDateTime(args[0].real).date.year().is_leap()); }
HANDLER(IsToday) {
  result.SetReal(DecodeDateTime(args[0].real).date == DecodeDateTime(CurrentDateTime()).date);
}

#undef HANDLER

}  // namespace

void RegisterDateFunctions() {
  RegisterFunction("date_current_datetime", &CurrentDatetime, 0);
  RegisterFunction("date_current_date", &CurrentDate, 0);
  RegisterFunction("date_current_time", &CurrentTime, 0);
  RegisterFunction("date_create_datetime", &CreateDatetime, 6);
  RegisterFunction("date_create_date", &CreateDate, 3);
  RegisterFunction("date_create_time", &CreateTime, 3);
  RegisterFunction("date_valid_datetime", &ValidDatetime, 6);
  RegisterFunction("date_valid_date", &ValidDate, 3);
  RegisterFunction("date_valid_time", &ValidTime, 3);
  RegisterFunction("date_inc_year", &IncYear, 2);
  RegisterFunction("date_inc_month", &IncMonth, 2);
  RegisterFunction("date_inc_week", &IncWeek, 2);
  RegisterFunction("date_inc_day", &IncDay, 2);
  RegisterFunction("date_inc_hour", &IncHour, 2);
  RegisterFunction("date_inc_minute", &IncMinute, 2);
  RegisterFunction("date_inc_second", &IncSecond, 2);
  RegisterFunction("date_get_year", &GetYear, 1);
  RegisterFunction("date_get_month", &GetMonth, 1);
  RegisterFunction("date_get_week", &GetWeek, 1);
  RegisterFunction("date_get_day", &GetDay, 1);
  RegisterFunction("date_get_hour", &GetHour, 1);
  RegisterFunction("date_get_minute", &GetMinute, 1);
  RegisterFunction("date_get_second", &GetSecond, 1);
  RegisterFunction("date_get_weekday", &GetWeekday, 1);
  RegisterFunction("date_get_day_of_year", &GetDayOfYear, 1);
  RegisterFunction("date_get_hour_of_year", &GetHourOfYear, 1);
  RegisterFunction("date_get_minute_of_year", &GetMinuteOfYear, 1);
  RegisterFunction("date_get_second_of_year", &GetSecondOfYear, 1);
  RegisterFunction("date_year_span", &YearSpan, 2);
  RegisterFunction("date_month_span", &MonthSpan, 2);
  RegisterFunction("date_week_span", &WeekSpan, 2);
  RegisterFunction("date_day_span", &DaySpan, 2);
  RegisterFunction("date_hour_span", &HourSpan, 2);
  RegisterFunction("date_minute_span", &MinuteSpan, 2);
  RegisterFunction("date_second_span", &SecondSpan, 2);
  RegisterFunction("date_compare_datetime", &CompareDatetime, 2);
  RegisterFunction("date_compare_date", &CompareDate, 2);
  RegisterFunction("date_compare_time", &CompareTime, 2);
  RegisterFunction("date_date_of", &DateOf, 1);
  RegisterFunction("date_time_of", &TimeOfFn, 1);
  RegisterFunction("date_datetime_string", &DatetimeStringFn, 1);
  RegisterFunction("date_date_string", &DateStringFn, 1);
  RegisterFunction("date_time_string", &TimeStringFn, 1);
  RegisterFunction("date_days_in_month", &DaysInMonth, 1);
  RegisterFunction("date_days_in_year", &DaysInYear, 1);
  RegisterFunction("date_leap_year", &LeapYear, 1);
  RegisterFunction("date_is_today", &IsToday, 1);
}

}  // namespace hearth
