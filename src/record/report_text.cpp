/*
 * Prepares text for the report: makes strings fit for XML and handles decimal numbers as text,
 * without passing through floating point. Trimmed() and Millionths() first ask IsDecimal(), so
 * their later steps can count on plain digits with at most one point.
 */
#include "record/report_text.h"

#include "console/utf8.h"

std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t u = utf8::Next(text, at);
    const std::string_view bytes = text.substr(start, at - start);
    // XML 1.0 does not admit these characters even when escaped, so they are dropped. Carriage
    // returns go too, which turns CR LF into LF.
    if (utf8::Malformed(u, bytes) || (u < 0x20 && u != '\t' && u != '\n') ||
        u == 0xFFFE || u == 0xFFFF) {
      continue;
    }
    switch (u) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += bytes;
    }
  }
  return out;
}

// Digits are required on both sides of a point: "-1.50" passes, while "5.", ".5", "+1" and empty
// text do not.
bool IsDecimal(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos
                                        ? std::string_view()
                                        : text.substr(point + 1);
  const auto digits = [](std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  };
  return digits(whole) && (point == std::string_view::npos || digits(fraction));
}

std::string Trimmed(std::string_view decimal) {
  // Without a point the zeros are significant: 100 must not shrink to 1.
  if (!IsDecimal(decimal) || decimal.find('.') == std::string_view::npos)
    return std::string(decimal);
  while (decimal.ends_with('0')) decimal.remove_suffix(1);
  if (decimal.ends_with('.')) decimal.remove_suffix(1);
  if (decimal == "-0") return "0";
  return std::string(decimal);
}

int DecimalsOf(std::string_view decimal) {
  const std::size_t point = decimal.find('.');
  if (point == std::string_view::npos) return 0;
  return static_cast<int>(decimal.size() - point - 1);
}

// The value times 1,000,000, exactly: "-1.25" gathers 125 with two decimals, is multiplied by ten
// four more times and returns -1250000. More than six decimals or six whole digits, zeros
// included, give no value, so the result stays below 10^12 in size.
std::optional<std::int64_t> Millionths(std::string_view decimal) {
  constexpr int kDecimals = 6;
  constexpr std::size_t kWholeDigits = 6;
  if (!IsDecimal(decimal) || DecimalsOf(decimal) > kDecimals) return {};
  const bool negative = decimal.starts_with('-');
  if (negative) decimal.remove_prefix(1);
  const std::size_t point = decimal.find('.');
  const std::string_view whole = decimal.substr(0, point);
  if (whole.size() > kWholeDigits) return {};
  std::int64_t v = 0;
  for (const char c : whole) v = v * 10 + (c - '0');
  int decimals = 0;
  if (point != std::string_view::npos) {
    for (const char c : decimal.substr(point + 1)) {
      v = v * 10 + (c - '0');
      ++decimals;
    }
  }
  for (; decimals < kDecimals; ++decimals) v *= 10;
  return negative ? -v : v;
}

std::string DateAndTime(const LocalTime& t) {
  const auto two = [](int v) {
    return std::string(v < 10 ? "0" : "") + std::to_string(v);
  };
  return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day) + " " +
         two(t.hour) + ":" + two(t.minute);
}
