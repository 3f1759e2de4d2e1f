/*
 * Writes reals in the fixed form that text files use, and checks that a token is a whole decimal
 * number before converting it.
 */
#include "system/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hearth {

std::string FormatFixedReal(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9e", value);
  // Printing with %.9e and reading the text back rounds to 10 significant digits: 3.14159265358979
  // becomes 3.141592654, which then prints as "3.1416".
  const double rounded = std::strtod(buffer, nullptr);
  if (std::fabs(rounded) >= 1e10) {
    std::snprintf(buffer, sizeof buffer, "%.9E", rounded);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.4f", rounded);
  std::string text = buffer;
  // Small negatives such as -0.00001 print as "-0.0000" and are written as "0.0000".
  if (text == "-0.0000") text = "0.0000";
  return text;
}

bool ParseDecimal(std::string_view text, double& value) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  // At least one digit is needed before or after the point: ".5" and "5." pass, while "." and "1e"
  // fail.
  if (count == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  if (i != text.size()) return false;
  value = std::strtod(std::string(text).c_str(), nullptr);
  return true;
}

}  // namespace hearth
