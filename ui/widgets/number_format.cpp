#include "ui/widgets/number_format.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Adds one to the last digit of a string of decimal digits, carrying to the left.
void IncrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

QString FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) {
    return QString::number(value);
  }
  // The shortest text that reads back as value is the decimal number a person sees; rounding
  // that text, not the binary value, makes every written half go up.
  char buffer[512];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string text(buffer, result.ptr);
  const std::size_t dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);

  const bool roundUp = static_cast<int>(fraction.size()) > decimals && fraction[decimals] >= '5';
  fraction.resize(decimals, '0');
  std::string digits = whole + fraction;
  if (roundUp) {
    IncrementDigits(digits);
  }
  std::string out = digits.substr(0, digits.size() - decimals);
  if (decimals > 0) {
    out += '.' + digits.substr(digits.size() - decimals);
  }
  const bool isZero = digits.find_first_not_of('0') == std::string::npos;
  if (std::signbit(value) && !isZero) {
    out.insert(out.begin(), '-');
  }
  return QString::fromStdString(out);
}
