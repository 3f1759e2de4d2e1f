#include "code/function_string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "code/error_report.h"
#include "code/function_math.h"
#include "code/function_registry.h"

namespace hearth {

namespace {

// Writes |x| with the given number of significant digits (at most 18) and then
// rounds that decimal text, halves away from zero, to the given decimals. The two
// steps are deliberate: -2.005 is first -2.005000000 and then -2.01, as players
// expect from the text they read, although the double lies just above -2.005.
void AppendFixed(std::string& out, double x, int precision, int decimals) {
  if (std::isnan(x)) {
    out += "nan";
    return;
  }
  if (std::isinf(x)) {
    out += x < 0 ? "-inf" : "inf";
    return;
  }
  char buf[64];
  const auto conv = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision - 1);
  const std::string_view text(buf, conv.ptr - buf);
  const size_t e = text.find('e');
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  std::string digits(1, text[0]);
  if (e > 1) digits.append(text.substr(2, e - 2));

  int intDigits = exponent + 1;  // digits before the point; 0 or less for |x| < 1
  if (intDigits > precision) {
    // Too large for fixed-point: d.dddE+XX with the significant digits kept.
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    if (x < 0) out += '-';
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += "E+";
    out += std::to_string(exponent);
    return;
  }

  const int keep = intDigits + decimals;  // digits that survive the rounding
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++intDigits;
      }
    }
  }
  auto digitAt = [&](int position) {
    return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
  };
  const size_t start = out.size();
  bool nonZero = false;
  if (intDigits <= 0) out += '0';
  for (int p = 0; p < intDigits; ++p) out += digitAt(p);
  if (decimals > 0) out += '.';
  for (int p = intDigits; p < intDigits + decimals; ++p) out += digitAt(p);
  for (size_t i = start; i < out.size(); ++i) nonZero |= out[i] >= '1' && out[i] <= '9';
  if (x < 0 && nonZero) out.insert(out.begin() + static_cast<ptrdiff_t>(start), '-');
}

// Positions and counts given by the game, held in a range where arithmetic is safe.
int64_t Position(const RValue& v) { return IntegerArgument(v); }

std::string_view Str(const RValue& v) { return v.string.view(); }

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

template <typename Keep>
void Filter(const RValue& in, RValue& result, Keep keep) {
  std::string out;
  out.reserve(in.string.size());
  for (unsigned char c : Str(in)) {
    if (keep(c)) out += static_cast<char>(c);
  }
  result.SetString(out);
}

#define HANDLER(name) void name(CInstance*, CInstance*, [[maybe_unused]] int argc, RValue* args, RValue& result)

HANDLER(Real) {
  if (args[0].IsReal()) {
    result.SetReal(args[0].real);
    return;
  }
  double value = 0;
  if (!StringToReal(Str(args[0]), value)) {
    ReportRunError("Error in function real().", false);
    return;
  }
  result.SetReal(value);
}

HANDLER(String) {
  if (args[0].IsString()) {
    result = args[0];
    return;
  }
  result.SetString(RealToString(args[0].real));
}

HANDLER(StringFormat) {
  if (args[0].IsString()) {
    result = args[0];
    return;
  }
  result.SetString(FormatReal(args[0].real, IntegerArgument(args[1]), IntegerArgument(args[2])));
}

HANDLER(Chr) {
  const char c = static_cast<char>(static_cast<uint8_t>(IntegerArgument(args[0]) & 0xFF));
  result.SetString(std::string_view(&c, 1));
}
HANDLER(Ord) {
  const std::string_view s = Str(args[0]);
  result.SetReal(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}
HANDLER(StringLength) { result.SetReal(static_cast<double>(args[0].string.size())); }

HANDLER(StringPos) {
  const std::string_view sub = Str(args[0]), str = Str(args[1]);
  const size_t at = sub.empty() ? std::string_view::npos : str.find(sub);
  result.SetReal(at == std::string_view::npos ? 0 : static_cast<double>(at + 1));
}

HANDLER(StringCopy) {
  const std::string_view str = Str(args[0]);
  const int64_t index = std::max<int64_t>(Position(args[1]), 1);
  const int64_t count = Position(args[2]);
  if (index > static_cast<int64_t>(str.size()) || count <= 0) {
    result.SetString(RString());
    return;
  }
  result.SetString(str.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count)));
}

HANDLER(StringCharAt) {
  const std::string_view str = Str(args[0]);
  const int64_t index = Position(args[1]);
  if (index < 1 || index > static_cast<int64_t>(str.size())) {
    result.SetString(RString());
    return;
  }
  result.SetString(str.substr(static_cast<size_t>(index - 1), 1));
}

HANDLER(StringDelete) {
  const std::string_view str = Str(args[0]);
  const int64_t index = Position(args[1]);
  const int64_t count = Position(args[2]);
  if (index < 1 || index > static_cast<int64_t>(str.size()) || count <= 0) {
    result.SetString(args[0].string);
    return;
  }
  std::string out(str);
  out.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  result.SetString(out);
}

HANDLER(StringInsert) {
  const std::string_view sub = Str(args[0]), str = Str(args[1]);
  const int64_t index = std::clamp<int64_t>(Position(args[2]), 1, static_cast<int64_t>(str.size()) + 1);
  std::string out;
  out.reserve(str.size() + sub.size());
  out.append(str.substr(0, static_cast<size_t>(index - 1)));
  out.append(sub);
  out.append(str.substr(static_cast<size_t>(index - 1)));
  result.SetString(out);
}

HANDLER(StringLower) {
  std::string out(Str(args[0]));
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  result.SetString(out);
}
HANDLER(StringUpper) {
  std::string out(Str(args[0]));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  result.SetString(out);
}

HANDLER(StringRepeat) {
  const std::string_view str = Str(args[0]);
  const int64_t count = Position(args[1]);
  std::string out;
  if (count > 0 && !str.empty()) {
    if (count < (int64_t{1} << 28)) out.reserve(str.size() * static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) out.append(str);
  }
  result.SetString(out);
}

HANDLER(StringLetters) { Filter(args[0], result, IsLetter); }
HANDLER(StringDigits) { Filter(args[0], result, IsDigit); }
HANDLER(StringLettersDigits) {
  Filter(args[0], result, [](unsigned char c) { return IsLetter(c) || IsDigit(c); });
}

void Replace(const RValue* args, RValue& result, bool all) {
  const std::string_view str = Str(args[0]), sub = Str(args[1]), with = Str(args[2]);
  size_t at = sub.empty() ? std::string_view::npos : str.find(sub);
  if (at == std::string_view::npos) {
    result.SetString(args[0].string);
    return;
  }
  std::string out;
  size_t from = 0;
  do {
    out.append(str.substr(from, at - from));
    out.append(with);
    from = at + sub.size();
    at = all ? str.find(sub, from) : std::string_view::npos;
  } while (at != std::string_view::npos);
  out.append(str.substr(from));
  result.SetString(out);
}
HANDLER(StringReplace) { Replace(args, result, false); }
HANDLER(StringReplaceAll) { Replace(args, result, true); }

HANDLER(StringCount) {
  const std::string_view sub = Str(args[0]), str = Str(args[1]);
  int64_t count = 0;
  if (!sub.empty()) {
    for (size_t at = str.find(sub); at != std::string_view::npos; at = str.find(sub, at + sub.size())) ++count;
  }
  result.SetReal(static_cast<double>(count));
}

#undef HANDLER

}  // namespace

std::string RealToString(double x) {
  // Whole numbers inside the 64-bit range are written as integers.
  if (x == std::nearbyint(x) && std::fabs(x) < 9.2233720368547758e18) {
    char buf[24];
    const auto conv = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x));
    return std::string(buf, conv.ptr);
  }
  std::string out;
  AppendFixed(out, x, 10, 2);
  return out;
}

std::string FormatReal(double x, int64_t total, int64_t decimals) {
  std::string number;
  AppendFixed(number, x, 18, static_cast<int>(std::clamp<int64_t>(decimals, 0, 18)));
  if (total <= static_cast<int64_t>(number.size())) return number;
  std::string out(static_cast<size_t>(total) - number.size(), ' ');
  return out + number;
}

bool StringToReal(std::string_view text, double& out) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  out = 0;
  if (text.empty()) return true;

  // Only plain decimal numbers: [sign] digits [. digits] [e [sign] digits].
  size_t i = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '+' || text[0] == '-') ++i;
  const size_t numberStart = i;
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  bool negativeExponent = false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != text.size()) return false;

  double value = 0;
  const auto conv = std::from_chars(text.data() + numberStart, text.data() + text.size(), value);
  if (conv.ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return false;  // too large for a real
    value = 0;
  } else if (conv.ec != std::errc() || conv.ptr != text.data() + text.size()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

void RegisterStringFunctions() {
  RegisterFunction("real", &Real, 1);
  RegisterFunction("string", &String, 1);
  RegisterFunction("string_format", &StringFormat, 3);
  RegisterFunction("chr", &Chr, 1);
  RegisterFunction("ord", &Ord, 1);
  RegisterFunction("string_length", &StringLength, 1);
  RegisterFunction("string_pos", &StringPos, 2);
  RegisterFunction("string_copy", &StringCopy, 3);
  RegisterFunction("string_char_at", &StringCharAt, 2);
  RegisterFunction("string_delete", &StringDelete, 3);
  RegisterFunction("string_insert", &StringInsert, 3);
  RegisterFunction("string_lower", &StringLower, 1);
  RegisterFunction("string_upper", &StringUpper, 1);
  RegisterFunction("string_repeat", &StringRepeat, 2);
  RegisterFunction("string_letters", &StringLetters, 1);
  RegisterFunction("string_digits", &StringDigits, 1);
  RegisterFunction("string_lettersdigits", &StringLettersDigits, 1);
  RegisterFunction("string_replace", &StringReplace, 3);
  RegisterFunction("string_replace_all", &StringReplaceAll, 3);
  RegisterFunction("string_count", &StringCount, 2);
}

}  // namespace hearth
