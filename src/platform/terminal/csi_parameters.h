#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

// The parameter bytes of a control sequence (between CSI and its final
// byte), as both the keys and the terminal's replies carry them: a private
// marker first ("?" in the replies to queries), then numbers separated by
// ';'.
struct CsiParameters {
  // Numbers beyond this are read as this: a terminal's reply may say
  // anything, and no key or reply means more.
  static constexpr int kMaxValue = 9'999'999;

  char marker = 0;  // '<', '=', '>' or '?'; 0 for none
  // -1 for an empty field; a sequence without parameters has one.
  std::vector<int> values{-1};
  // False when anything else came: sub-parameters (':'), intermediate
  // bytes, a marker after the start.
  bool plain = true;

  // Field `index`, `fallback` when it is empty or absent.
  int at(std::size_t index, int fallback) const {
    return index < values.size() && values[index] >= 0 ? values[index]
                                                       : fallback;
  }
};

CsiParameters ReadCsiParameters(std::string_view bytes);
