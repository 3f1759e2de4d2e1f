// Dates and times: day numbers since 30 December 1899, parts, increments and spans.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "call_builtin.h"
#include "code/date_time.h"

namespace hearth {
namespace {

using test::CallBuiltin;

// Each helper calls a builtin by name and keeps only the real part of its result. Date gives a
// whole day number, and DateTime adds the time of day as a fraction of a day.
double Date(int y, int m, int d) { return CallBuiltin("date_create_date", {y, m, d}).real; }
double DateTime(int y, int m, int d, int h, int mi, int s) {
  return CallBuiltin("date_create_datetime", {y, m, d, h, mi, s}).real;
}
// These pass one or two reals, which is the shape the getters, increments, spans and comparisons
// take.
double Call1(const char* name, double a) { return CallBuiltin(name, {a}).real; }
double Call2(const char* name, double a, double b) { return CallBuiltin(name, {a, b}).real; }

TEST(Dates, CreateAndValidate) {
  // Day 0 is 30 December 1899, so the next day is 1 and 1 January 2000 is 36526.
  EXPECT_EQ(Date(1899, 12, 30), 0);
  EXPECT_EQ(Date(1899, 12, 31), 1);
  EXPECT_EQ(Date(2000, 1, 1), 36526);
  EXPECT_EQ(Date(1, 1, 1), -693593);
  // Noon adds half a day: 36526 + 12/24 = 36526.5. In the same way, 06:00 alone is 0.25.
  EXPECT_EQ(DateTime(2000, 1, 1, 12, 0, 0), 36526.5);
  EXPECT_EQ(CallBuiltin("date_create_time", {6, 0, 0}).real, 0.25);
  // Before day 0 the fraction still counts forwards from midnight.
  EXPECT_EQ(DateTime(1899, 12, 29, 6, 0, 0), -1.25);

  // The parts are RValues so that fractional months and days, such as 2.4 and 28.6, can be passed.
  // The valid flag is what date_valid_date must return.
  const struct {
    std::vector<RValue> parts;
    bool valid;
  } dates[] = {
      {{2000, 2, 29}, true}, {{2000, 2, 30}, false}, {{1900, 2, 29}, false}, {{2004, 2, 29}, true},
      {{2001, 13, 1}, false}, {{2001, 0, 1}, false}, {{2001, 4, 31}, false},  {{0, 1, 1}, false},
      {{9999, 12, 31}, true}, {{10000, 1, 1}, false}, {{2001, 1, 0}, false},  {{2000, 2.4, 28.6}, true},
  };
  for (const auto& c : dates) {
    const RValue& y = c.parts[0];
    const RValue& m = c.parts[1];
    const RValue& d = c.parts[2];
    EXPECT_EQ(CallBuiltin("date_valid_date", {y, m, d}).real, c.valid ? 1 : 0) << y.real << "-" << m.real << "-" << d.real;
    // For every invalid date, date_create_date returns 0. That is the same number as 30 December
    // 1899 itself.
    if (!c.valid) {
      EXPECT_EQ(CallBuiltin("date_create_date", {y, m, d}).real, 0);
    }
  }
  // Each triple is checked twice, once alone and once on 1 January 2000, so the time check and the
  // datetime check must agree. Hour 24, minute 60, second 60 and negatives are all rejected.
  const struct {
    std::vector<RValue> parts;
    bool valid;
  } times[] = {{{0, 0, 0}, true},   {{23, 59, 59}, true}, {{24, 0, 0}, false},
               {{12, 60, 0}, false}, {{12, 0, 60}, false}, {{-1, 0, 0}, false}};
  for (const auto& c : times) {
    EXPECT_EQ(CallBuiltin("date_valid_time", {c.parts[0], c.parts[1], c.parts[2]}).real, c.valid ? 1 : 0);
    EXPECT_EQ(CallBuiltin("date_valid_datetime", {2000, 1, 1, c.parts[0], c.parts[1], c.parts[2]}).real,
              c.valid ? 1 : 0);
  }
  // An invalid datetime or time also gives 0.
  EXPECT_EQ(CallBuiltin("date_create_datetime", {2000, 2, 30, 1, 0, 0}).real, 0);
  EXPECT_EQ(CallBuiltin("date_create_time", {12, 0, 60}).real, 0);
}

TEST(Dates, Parts) {
  const double leapDay = DateTime(2000, 2, 29, 13, 45, 30);  // a Tuesday
  // Counts of the year start at 1 January 00:00. Day 60 = 31 + 29. Hour 1429 = 59 full days × 24 +
  // 13. Minute 85785 = 1429 × 60 + 45. Second 5147130 = 85785 × 60 + 30. Weekday 3 is Tuesday,
  // counting Sunday as 1.
  const struct {
    const char* name;
    double value;
  } parts[] = {
      {"date_get_year", 2000},         {"date_get_month", 2},           {"date_get_day", 29},
      {"date_get_hour", 13},           {"date_get_minute", 45},         {"date_get_second", 30},
      {"date_get_weekday", 3},         {"date_get_week", 9},            {"date_get_day_of_year", 60},
      {"date_get_hour_of_year", 1429}, {"date_get_minute_of_year", 85785}, {"date_get_second_of_year", 5147130},
      {"date_days_in_month", 29},      {"date_days_in_year", 366},      {"date_leap_year", 1},
  };
  for (const auto& p : parts) EXPECT_EQ(Call1(p.name, leapDay), p.value) << p.name;

  EXPECT_EQ(Call1("date_get_weekday", Date(1899, 12, 31)), 1);  // a Sunday
  // Day 0 was a Saturday and gives 7, so weekdays run from 1 (Sunday) to 7 (Saturday).
  EXPECT_EQ(Call1("date_get_weekday", Date(1899, 12, 30)), 7);
  // ISO weeks belong to the year of their Thursday.
  EXPECT_EQ(Call1("date_get_week", Date(2021, 1, 1)), 53);
  // 31 December 2018 is a Monday whose Thursday falls in 2019, so it is in week 1. 1 January 2021
  // is a Friday, still in week 53 of 2020.
  EXPECT_EQ(Call1("date_get_week", Date(2018, 12, 31)), 1);
  EXPECT_EQ(Call1("date_get_week", Date(2015, 12, 31)), 53);
  EXPECT_EQ(Call1("date_get_week", Date(2024, 1, 1)), 1);
  // 1900 is divisible by 100 but not by 400, so it is not a leap year: February has 28 days and
  // the year 365.
  EXPECT_EQ(Call1("date_days_in_month", Date(1900, 2, 10)), 28);
  EXPECT_EQ(Call1("date_days_in_month", Date(2001, 4, 10)), 30);
  EXPECT_EQ(Call1("date_days_in_year", Date(1900, 6, 1)), 365);
  EXPECT_EQ(Call1("date_leap_year", Date(1900, 6, 1)), 0);

  // A time computed by arithmetic lands a hair below the second; parts round to
  // the millisecond first.
  const double almost = Date(2010, 5, 5) + 10.0 / 24 + 29.0 / 1440 + 59.9999999 / 86400;
  // The sum is 10:29:59.9999999. Rounded to the millisecond it becomes 10:30:00, so the minute is
  // 30 and the second 0, not 29 and 59.
  EXPECT_EQ(Call1("date_get_minute", almost), 30);
  EXPECT_EQ(Call1("date_get_second", almost), 0);
  // 0.99999999999 of a day is less than a millisecond (about 1.16e-8 day) before midnight.
  // Rounding therefore carries into 1 January 2011, day 1 of that year.
  const double lastMoment = Date(2010, 12, 31) + 0.99999999999;
  EXPECT_EQ(Call1("date_get_year", lastMoment), 2011);
  EXPECT_EQ(Call1("date_get_day_of_year", lastMoment), 1);

  // For negative numbers the day is the whole part toward zero and the time is the fraction's
  // size. So -1.25 is day -1 (29 December) at 0.25 (06:00).
  EXPECT_EQ(Call1("date_get_hour", -1.25), 6);
  EXPECT_EQ(Call1("date_get_day", -1.25), 29);
  // 36526.75 splits into day 36526 and time 0.75, which is 18:00.
  EXPECT_EQ(Call1("date_date_of", 36526.75), 36526);
  EXPECT_EQ(Call1("date_time_of", 36526.75), 0.75);
  EXPECT_EQ(Call1("date_time_of", -1.25), 0.25);
}

TEST(Dates, IncrementsAcrossMonthAndLeapYearBoundaries) {
  // Month and year increments keep the time of day. When the target month is shorter, the day is
  // cut to its last day: 31 January plus one month is 29 February in 2000 and 28 February in 2001.
  const struct {
    const char* name;
    double date;
    double amount;
    double expected;
  } cases[] = {
      {"date_inc_month", Date(2000, 1, 31), 1, Date(2000, 2, 29)},
      {"date_inc_month", Date(2001, 1, 31), 1, Date(2001, 2, 28)},
      {"date_inc_month", Date(2000, 3, 31), -1, Date(2000, 2, 29)},
      {"date_inc_month", Date(2000, 5, 31), 1, Date(2000, 6, 30)},
      {"date_inc_month", DateTime(1999, 11, 15, 10, 30, 0), 3, DateTime(2000, 2, 15, 10, 30, 0)},
      {"date_inc_month", Date(2000, 1, 15), -13, Date(1998, 12, 15)},
      {"date_inc_month", Date(2000, 1, 15), 0.5, Date(2000, 1, 15)},  // amounts are rounded
      {"date_inc_year", Date(2000, 2, 29), 1, Date(2001, 2, 28)},
      {"date_inc_year", Date(2000, 2, 29), 4, Date(2004, 2, 29)},
      {"date_inc_year", DateTime(2000, 2, 29, 18, 0, 0), -1, DateTime(1999, 2, 28, 18, 0, 0)},
      {"date_inc_week", Date(2000, 2, 25), 1, Date(2000, 3, 3)},
      {"date_inc_day", Date(1999, 12, 31), 1, Date(2000, 1, 1)},
      {"date_inc_day", Date(2000, 3, 1), -1, Date(2000, 2, 29)},
      {"date_inc_day", Date(1899, 12, 30), -1, Date(1899, 12, 29)},
      {"date_inc_hour", DateTime(2000, 2, 28, 23, 0, 0), 2, DateTime(2000, 2, 29, 1, 0, 0)},
      {"date_inc_minute", DateTime(2000, 12, 31, 23, 59, 0), 1, Date(2001, 1, 1)},
      {"date_inc_second", DateTime(2000, 1, 1, 0, 0, 0), -1, DateTime(1999, 12, 31, 23, 59, 59)},
      // Time flows forwards across day 0: 29 Dec 1899 18:00 plus 12 hours.
      {"date_inc_hour", DateTime(1899, 12, 29, 18, 0, 0), 12, DateTime(1899, 12, 30, 6, 0, 0)},
      {"date_inc_hour", DateTime(1899, 12, 30, 3, 0, 0), -6, DateTime(1899, 12, 29, 21, 0, 0)},
  };
  // The 1e-9 day tolerance (under 0.1 ms) absorbs rounding in the fractional sums. The day-0 cases
  // matter because the encoding is not linear there. 29 December 18:00 is -1.75, and adding 0.5 as
  // a plain number would give -1.25, which is 29 December 06:00. The right answer is 0.25.
  for (const auto& c : cases) {
    EXPECT_NEAR(Call2(c.name, c.date, c.amount), c.expected, 1e-9) << c.name << "(" << c.date << ", " << c.amount << ")";
  }
}

TEST(Dates, SpansAndComparisons) {
  const double a = Date(2000, 1, 1);
  // Spans do not depend on the order of the arguments. A year is 365.25 days and a month 30.4375
  // days (365.25 / 12), and the day span keeps its fraction.
  EXPECT_EQ(Call2("date_year_span", a, a + 365.25), 1);
  EXPECT_EQ(Call2("date_year_span", a + 365.25, a), 1);
  EXPECT_EQ(Call2("date_month_span", a, a + 30.4375), 1);
  EXPECT_EQ(Call2("date_week_span", a, a + 14), 2);
  EXPECT_EQ(Call2("date_day_span", a, a - 1.5), 1.5);
  EXPECT_EQ(Call2("date_hour_span", a, a + 0.5), 12);
  EXPECT_EQ(Call2("date_minute_span", a, a + 0.5), 720);
  EXPECT_EQ(Call2("date_second_span", a, a + 0.5), 43200);
  // The two numbers differ by 1.5, yet the span is 24 hours, because both ends are read as dates
  // before subtracting.
  EXPECT_EQ(Call2("date_hour_span", -1.25, 0.25), 24);  // 29 Dec 06:00 to 30 Dec 06:00

  // This is one millisecond as a fraction of a day. A difference of 0.4 ms counts as equal and 2
  // ms as earlier.
  const double ms = 1.0 / 86400000;
  EXPECT_EQ(Call2("date_compare_datetime", a, a + 0.4 * ms), 0);
  EXPECT_EQ(Call2("date_compare_datetime", a, a + 2 * ms), -1);
  EXPECT_EQ(Call2("date_compare_datetime", a + 1, a), 1);
  // compare_date looks only at whole days and compare_time only at the time of day. -3.5 is day -3
  // at 12:00, which is later than 06:00, so the result is -1.
  EXPECT_EQ(Call2("date_compare_date", a + 0.9, a + 0.1), 0);
  EXPECT_EQ(Call2("date_compare_date", a + 1.1, a + 0.9), 1);
  EXPECT_EQ(Call2("date_compare_time", a + 0.25, a + 7.25), 0);
  EXPECT_EQ(Call2("date_compare_time", a + 0.25, a - 3.5), -1);
}

TEST(Dates, NowAndText) {
  // The clock is read three times, so the bounds below only check that the values are consistent
  // with each other.
  const double now = CallBuiltin("date_current_datetime", {}).real;
  const double today = CallBuiltin("date_current_date", {}).real;
  const double time = CallBuiltin("date_current_time", {}).real;
  EXPECT_GT(now, Date(2020, 1, 1));
  EXPECT_EQ(today, std::trunc(today));
  EXPECT_LE(today, now);
  EXPECT_LT(now - today, 1.0 + 1e-6);
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
  EXPECT_EQ(Call1("date_is_today", now), 1);
  // date_is_today checks only the day: any time within today counts, and the day before does not.
  EXPECT_EQ(Call1("date_is_today", today + 0.999), 1);
  EXPECT_EQ(Call1("date_is_today", today - 1), 0);

  const double midnight = Date(2003, 4, 5);
  const double afternoon = DateTime(2003, 4, 5, 15, 4, 5);
  // The text layout is checked only loosely. The date text must hold the day "05" and the time
  // text the minute "04". The datetime text is the date, a space and the time, or the date alone
  // at exactly midnight.
  const std::string date = CallBuiltin("date_date_string", {afternoon}).string.str();
  const std::string timeText = CallBuiltin("date_time_string", {afternoon}).string.str();
  EXPECT_EQ(CallBuiltin("date_datetime_string", {afternoon}).string.view(), date + " " + timeText);
  EXPECT_EQ(CallBuiltin("date_datetime_string", {midnight}).string.view(), date);
  EXPECT_NE(date.find("05"), std::string::npos) << date;
  EXPECT_NE(timeText.find("04"), std::string::npos) << timeText;
}

TEST(Dates, ValuesFarOutsideTheCalendarDoNotBreak) {
  // Huge numbers, NaN and values far past the calendar must return without crashing. Their results
  // are not checked.
  for (double v : {1e300, -1e300, std::nan(""), 4e6}) {
    Call1("date_get_year", v);
    Call1("date_get_week", v);
    Call2("date_inc_month", v, 1e15);
    CallBuiltin("date_datetime_string", {v});
  }
  // An increment of 1e12 years leaves the date as it was.
  EXPECT_EQ(Call2("date_inc_year", Date(2000, 1, 1), 1e12), Date(2000, 1, 1));
}

}  // namespace
}  // namespace hearth
