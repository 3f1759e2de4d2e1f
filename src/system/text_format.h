#pragma once
// Numbers in text files: how "file_text_write_real" writes them and how
// "file_text_read_real" reads them back.

#include <string>
#include <string_view>

namespace hearth {

// Fixed notation with 4 decimals after rounding to 10 significant digits ("3.1416");
// numbers of more than 10 integer digits in exponent form ("1.234567890E+10").
std::string FormatFixedReal(double value);

// A whole decimal number: optional sign, digits with an optional "." and fraction,
// optional exponent. False for anything else.
bool ParseDecimal(std::string_view text, double& value);

}  // namespace hearth
