#pragma once
// Conversions between numbers and text, and the string functions. Text is 8-bit:
// positions and lengths count bytes, from 1, and letters are only A-Z and a-z.

#include <cstdint>
#include <string>
#include <string_view>

namespace hearth {

// "string" of a real: whole numbers without decimals, others rounded to 10
// significant digits and shown with two decimals.
std::string RealToString(double x);
// "string_format" of a real: the rounded number of decimals (0 to 18, at most 18
// significant digits), spaces in front up to the total width.
std::string FormatReal(double x, int64_t total, int64_t decimals);
// "real" of a text: empty and blank texts are 0; false when the text is no number.
bool StringToReal(std::string_view text, double& out);

// Registered by the math family, in the middle of its order.
void RegisterStringFunctions();

}  // namespace hearth
