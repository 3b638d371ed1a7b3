/*
 * Splits parameter bytes into a marker and numbers in one pass, each digit extending the last
 * field.
 */
#include "platform/terminal/csi_parameters.h"

CsiParameters ReadCsiParameters(std::string_view bytes) {
  CsiParameters p;
  if (!bytes.empty() && bytes.front() >= '<' && bytes.front() <= '?') {
    p.marker = bytes.front();
    bytes.remove_prefix(1);
  }
  for (const char c : bytes) {
    if (c == ';') {
      p.values.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& n = p.values.back();
      if (n < 0) n = 0;
      // Tested before multiplying, so n cannot overflow: 999999 takes another 9, then stays at
      // 9999999.
      n = n > (CsiParameters::kMaxValue - (c - '0')) / 10
              ? CsiParameters::kMaxValue
              : n * 10 + (c - '0');
    } else {
      p.plain = false;
    }
  }
  return p;
}
