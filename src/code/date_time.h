#pragma once
// Dates and times as games see them: reals whose whole part counts days since
// 30 December 1899 (day 0) and whose fraction is the time of day, in local time.
// Before day 0 the whole part counts backwards and the fraction still counts
// forwards from midnight, so -1.25 is 29 December 1899, 06:00.

#include <chrono>
#include <cstdint>
#include <string>

namespace hearth {

struct DateParts {
  std::chrono::year_month_day date;
  int64_t millisecond = 0;  // of the day, 0 to 86399999
};

inline constexpr double kMillisecondsPerDay = 86400000.0;

// Encodes a calendar date and a time of day; false when the parts are no valid
// date (years 1 to 9999) or time.
bool EncodeDate(int64_t year, int64_t month, int64_t day, double& out);
bool EncodeTime(int64_t hour, int64_t minute, int64_t second, double& out);
double EncodeDateTime(const DateParts& parts);
// The calendar date and the time of day, rounded to the millisecond.
DateParts DecodeDateTime(double value);

// Days on a continuous line (time flows forwards also before day 0).
double DateToLinear(double value);
double LinearToDate(double days);

// Now, in local time.
double CurrentDateTime();

// The value in the user's short date and long time formats.
std::string DateString(double value);
std::string TimeString(double value);
std::string DateTimeString(double value);

}  // namespace hearth
