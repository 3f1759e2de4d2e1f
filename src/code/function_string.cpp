/*
 * Converts between reals and text and implements the byte-oriented string built-ins. RealToString
 * and FormatReal both go through AppendFixed, which rounds in two stages: first to significant
 * digits, then to decimals on the decimal text. StringToReal checks a plain decimal grammar before
 * handing the text to from_chars. The string helpers take 1-based byte positions as 64-bit
 * integers and, on out-of-range input, clamp or return empty or unchanged text instead of
 * reporting an error.
 */
#include "code/function_string.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "code/builtin.h"
#include "code/error_report.h"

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
  // Scientific form with precision - 1 fraction digits gives exactly `precision` significant
  // digits: 123.456 at 10 becomes "1.234560000e+02".
  const auto conv = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, precision - 1);
  const std::string_view text(buf, conv.ptr - buf);
  const size_t e = text.find('e');
  int exponent = 0;
  // from_chars does not accept a leading '+', so it is skipped; a '-' exponent is parsed as usual.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  // The mantissa's digits without the point: "1234560000" for the example above; with precision 1
  // there is no point and only the first digit is taken.
  std::string digits(1, text[0]);
  if (e > 1) digits.append(text.substr(2, e - 2));

  int intDigits = exponent + 1;  // digits before the point; 0 or less for |x| < 1
  // For example 1e15 + 0.5 at precision 10 has 16 integer digits, trims to "1" and is written
  // "1E+15".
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

  // Worked case -2.005, precision 10, 2 decimals: digits "2005000000", intDigits 1, keep 3;
  // digits[3] is '5', so "200" rounds up to "201" and the text becomes "-2.01".
  const int keep = intDigits + decimals;  // digits that survive the rounding
  // Every digit lies beyond the last decimal: 0.0006 with 2 decimals has keep -1 and prints
  // "0.00". At keep 0, 0.006 rounds up through the insert below and prints "0.01".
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
        // The carry ran off the front: 9.999 with 2 decimals goes from "999" to "000", gains a
        // leading '1', and with intDigits 2 prints "10.00".
        digits.insert(digits.begin(), '1');
        ++intDigits;
      }
    }
  }
  // Positions outside the kept digits read as '0', which supplies the leading fraction zeros of
  // numbers below 1 and the trailing integer zeros of numbers beyond the significant digits.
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
  // The sign is added only when a nonzero digit was written, so -0.001 with 2 decimals prints
  // "0.00", not "-0.00".
  if (x < 0 && nonZero) out.insert(out.begin() + static_cast<ptrdiff_t>(start), '-');
}

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

template <typename Keep>
std::string Filter(std::string_view in, Keep keep) {
  std::string out;
  out.reserve(in.size());
  for (unsigned char c : in) {
    if (keep(c)) out += static_cast<char>(c);
  }
  return out;
}

double Real(const RValue& v) {
  if (v.IsReal()) return v.real;
  double value = 0;
  if (!StringToReal(v.string.view(), value)) {
    ReportRunError("Error in function real().", false);
    return 0;
  }
  return value;
}

// Positions and counts are 64-bit so that arithmetic on them cannot overflow.
RString StringCopy(std::string_view str, int64_t index, int64_t count) {
  // An index below 1 counts as 1, so copying 2 from index 0 of "abc" gives "ab"; substr clamps a
  // count that runs past the end.
  index = std::max<int64_t>(index, 1);
  if (index > static_cast<int64_t>(str.size()) || count <= 0) return {};
  return str.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

RString StringCharAt(std::string_view str, int64_t index) {
  if (index < 1 || index > static_cast<int64_t>(str.size())) return {};
  return str.substr(static_cast<size_t>(index - 1), 1);
}

RString StringDelete(const RString& str, int64_t index, int64_t count) {
  // Out-of-range input returns the text unchanged; erase clamps a count that runs past the end.
  if (index < 1 || index > static_cast<int64_t>(str.size()) || count <= 0) return str;
  std::string out(str.view());
  out.erase(static_cast<size_t>(index - 1), static_cast<size_t>(count));
  return out;
}

std::string StringInsert(std::string_view sub, std::string_view str, int64_t position) {
  // Position 0 or less prepends and any position past the end appends.
  const int64_t index = std::clamp<int64_t>(position, 1, static_cast<int64_t>(str.size()) + 1);
  std::string out;
  out.reserve(str.size() + sub.size());
  out.append(str.substr(0, static_cast<size_t>(index - 1)));
  out.append(sub);
  out.append(str.substr(static_cast<size_t>(index - 1)));
  return out;
}

std::string StringRepeat(std::string_view str, int64_t count) {
  std::string out;
  if (count <= 0 || str.empty()) return out;
  const auto copies = static_cast<uint64_t>(count);
  // Larger counts skip the reservation and let the appends grow the text.
  if (copies < (uint64_t{1} << 28)) out.reserve(str.size() * copies);
  // The text doubles while the copies it holds can double: as many appends as the count
  // has bits, not one a copy.
  out.append(str);
  uint64_t held = 1;
  // Count 5: held goes 1, 2, 4, then the last append copies (5 - 4) × size bytes from the front.
  while (held <= copies / 2) {
    out.append(out);
    held *= 2;
  }
  out.append(out, 0, static_cast<size_t>(copies - held) * str.size());
  return out;
}

template <bool kAll>
RString Replace(const RString& text, std::string_view sub, std::string_view with) {
  const std::string_view str = text.view();
  // An empty search text leaves the text unchanged and avoids an endless search.
  size_t at = sub.empty() ? std::string_view::npos : str.find(sub);
  if (at == std::string_view::npos) return text;
  std::string out;
  size_t from = 0;
  do {
    out.append(str.substr(from, at - from));
    out.append(with);
    from = at + sub.size();
    // The search resumes after the replaced match, so matches never overlap and inserted text is
    // never searched: "aa" in "aaa" is replaced once.
    at = kAll ? str.find(sub, from) : std::string_view::npos;
  } while (at != std::string_view::npos);
  out.append(str.substr(from));
  return out;
}

int64_t StringCount(std::string_view sub, std::string_view str) {
  int64_t count = 0;
  if (!sub.empty()) {
    // Matches are counted without overlap: "aa" occurs twice in "aaaa".
    for (size_t at = str.find(sub); at != std::string_view::npos; at = str.find(sub, at + sub.size())) ++count;
  }
  return count;
}

}  // namespace

std::string RealToString(double x) {
  // Whole numbers inside the 64-bit range are written as integers.
  if (x == std::nearbyint(x) && std::fabs(x) < 9.2233720368547758e18) {
    char buf[24];
    const auto conv = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(x));
    return std::string(buf, conv.ptr);
  }
  std::string out;
  // 3.14159 becomes "3.14"; numbers with more than 10 integer digits take the E+ form.
  AppendFixed(out, x, 10, 2);
  return out;
}

std::string FormatReal(double x, int64_t total, int64_t decimals) {
  std::string number;
  AppendFixed(number, x, 18, static_cast<int>(std::clamp<int64_t>(decimals, 0, 18)));
  // FormatReal(3.14159, 8, 2) gives "    3.14"; a total no wider than the number, including a
  // negative one, returns the number alone.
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
  // The sign is skipped before from_chars, which rejects '+'; a '-' is applied to the result
  // instead.
  if (text[0] == '+' || text[0] == '-') ++i;
  const size_t numberStart = i;
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  // Rejects texts without mantissa digits, such as "." or "-e5"; "1." and ".5" pass.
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
  // Only the exponent's sign tells overflow from underflow: "1e400" is refused while "1e-400"
  // reads as 0.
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
  RegisterFunctions("string", {
      Builtin<&Real>("real"),
      Builtin("string", [](const RValue& v) { return v.IsString() ? v : RValue(RealToString(v.real)); }),
      Builtin("string_format",
              [](const RValue& v, int64_t total, int64_t decimals) {
                return v.IsString() ? v : RValue(FormatReal(v.real, total, decimals));
              }),
      Builtin("chr",
              [](int64_t code) {
                // Only the low byte is kept: 321 & 0xFF is 65, giving "A".
                const char c = static_cast<char>(static_cast<uint8_t>(code & 0xFF));
                return RString(std::string_view(&c, 1));
              }),
      Builtin("ord",
              [](std::string_view s) { return s.empty() ? 0 : static_cast<int32_t>(static_cast<uint8_t>(s[0])); }),
      Builtin("string_length", [](std::string_view s) { return static_cast<double>(s.size()); }),
      Builtin("string_pos",
              [](std::string_view sub, std::string_view str) {
                const size_t at = sub.empty() ? std::string_view::npos : str.find(sub);
                // Positions are 1-based; 0 means not found or an empty search text.
                return at == std::string_view::npos ? 0.0 : static_cast<double>(at + 1);
              }),
      Builtin<&StringCopy>("string_copy"),
      Builtin<&StringCharAt>("string_char_at"),
      Builtin<&StringDelete>("string_delete"),
      Builtin<&StringInsert>("string_insert"),
      Builtin("string_lower",
              [](std::string_view s) {
                std::string out(s);
                for (char& c : out) {
                  // Only ASCII letters change; every other byte is copied as it is.
                  if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                }
                return out;
              }),
      Builtin("string_upper",
              [](std::string_view s) {
                std::string out(s);
                for (char& c : out) {
                  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                }
                return out;
              }),
      Builtin<&StringRepeat>("string_repeat"),
      Builtin("string_letters", [](std::string_view s) { return Filter(s, IsLetter); }),
      Builtin("string_digits", [](std::string_view s) { return Filter(s, IsDigit); }),
      Builtin("string_lettersdigits",
              [](std::string_view s) { return Filter(s, [](unsigned char c) { return IsLetter(c) || IsDigit(c); }); }),
      Builtin<&Replace<false>>("string_replace"),
      Builtin<&Replace<true>>("string_replace_all"),
      Builtin<&StringCount>("string_count"),
  });
}

}  // namespace hearth
