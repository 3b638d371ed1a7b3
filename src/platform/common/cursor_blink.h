#pragma once

#include <algorithm>
#include <cmath>

// Half a period of the text cursor's blinking, as on the PC.
inline constexpr int kCursorBlinkMs = 250;

// When the text cursor next turns on or off during a key wait, on the
// frontend's clock in milliseconds: every half period from the wait's
// start, and a half period from now after a wait that overran one.
class CursorBlink {
 public:
  explicit CursorBlink(double nowMs, double halfPeriodMs = kCursorBlinkMs)
      : half_(std::max(1.0, halfPeriodMs)), next_(nowMs + half_) {}

  // How long the wait may last before the cursor changes; 0 once due.
  int msLeft(double nowMs) const {
    return next_ > nowMs ? static_cast<int>(std::ceil(next_ - nowMs)) : 0;
  }
  // Whether the cursor changes now; if so, the change after it is next.
  bool due(double nowMs) {
    if (nowMs < next_) return false;
    next_ += half_;
    if (next_ <= nowMs) next_ = nowMs + half_;
    return true;
  }

 private:
  double half_;
  double next_;
};
