#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/cp866.h"
#include "platform/common/pc_scan_codes.h"

namespace {

constexpr std::uint8_t kHome = pc_scan::kHome, kUp = pc_scan::kUp,
                       kPgUp = pc_scan::kPageUp, kLeft = pc_scan::kLeft,
                       kRight = pc_scan::kRight, kEnd = pc_scan::kEnd,
                       kDown = pc_scan::kDown, kPgDn = pc_scan::kPageDown,
                       kIns = pc_scan::kInsert, kDel = pc_scan::kDelete;

// What a PC's keyboard gives for a cursor key alone, with Ctrl and with
// Alt. Shift leaves the grey cursor keys as they are.
struct CursorKey {
  std::uint8_t plain, ctrl, alt;
};
constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {kHome, 119, 151},
    {kUp, 141, 152},
    {kPgUp, 132, 153},
    {kLeft, 115, 155},
    {kRight, 116, 157},
    {kEnd, 117, 159},
    {kDown, 145, 160},
    {kPgDn, 118, 161},
    {kIns, 146, 162},
    {kDel, 147, 163},
}};

// xterm's modifier parameter is 1 plus these bits.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

std::optional<KeyEvent> CursorWithModifiers(std::uint8_t plain, int mods) {
  if (mods & ~(kShift | kAlt | kCtrl)) return std::nullopt;  // Meta, Super
  for (const CursorKey& k : kCursorKeys) {
    if (k.plain != plain) continue;
    if (mods & kAlt) return KeyEvent::noCharacter(k.alt);
    if (mods & kCtrl) return KeyEvent::noCharacter(k.ctrl);
    return KeyEvent::noCharacter(k.plain);
  }
  return std::nullopt;
}

// F1..F10 alone, with Shift, Ctrl and Alt: four runs of ten PC scan codes.
std::optional<KeyEvent> FunctionWithModifiers(int n, int mods) {
  if (mods & ~(kShift | kAlt | kCtrl)) return std::nullopt;
  int base = pc_scan::kF1 - 1;
  if (mods & kAlt) {
    base = 103;
  } else if (mods & kCtrl) {
    base = 93;
  } else if (mods & kShift) {
    base = 83;
  }
  return KeyEvent::noCharacter(static_cast<std::uint8_t>(base + n));
}

// The PC scan code of Alt with a letter or digit key, 0 for none.
std::uint8_t AltScanCode(unsigned char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl",
                                               "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  for (std::size_t r = 0; r < 3; ++r) {
    const std::size_t at = kRows[r].find(static_cast<char>(c));
    if (at != std::string_view::npos) {
      return static_cast<std::uint8_t>(kRowStart[r] + at);
    }
  }
  if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(120 + c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// The numbers of a parameter string such as "1;5"; empty fields are -1.
// Sub-parameters (':') and anything else make it unusable.
std::optional<std::vector<int>> Numbers(std::string_view params) {
  std::vector<int> out{-1};
  for (const char c : params) {
    if (c == ';') {
      out.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& n = out.back();
      if (n < 0) n = 0;
      if (n > 9999) return std::nullopt;
      n = n * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// Modifier bits of a parameter string's field `index` (absent: none).
int ModifierBits(const std::vector<int>& numbers, std::size_t index) {
  if (numbers.size() <= index || numbers[index] < 1) return 0;
  return numbers[index] - 1;
}

// The keys that the CSI and SS3 forms name by their final letter.
std::optional<KeyEvent> LetterKey(unsigned char final, int mods) {
  static constexpr std::string_view kLetters = "ABCDHF";
  static constexpr std::uint8_t kScans[] = {kUp,   kDown, kRight,
                                            kLeft, kHome, kEnd};
  if (final >= 'P' && final <= 'S') {
    return FunctionWithModifiers(final - 'P' + 1, mods);
  }
  const std::size_t at = kLetters.find(static_cast<char>(final));
  if (at == std::string_view::npos) return std::nullopt;
  return CursorWithModifiers(kScans[at], mods);
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  for (const char c : bytes) byte(static_cast<unsigned char>(c));
}

int KeyDecoder::pendingTimeoutMs() const {
  switch (state_) {
    case State::Ground:
      return -1;
    case State::String:
    case State::StringEscape:
      return kStringTimeoutMs;
    default:
      return kEscTimeoutMs;
  }
}

void KeyDecoder::timeoutExpired() {
  if (state_ == State::Escape) deliver(KeyEvent::character(27));
  reset();
}

std::optional<KeyEvent> KeyDecoder::takeKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::discardUpToBreak() {
  const auto found = std::find_if(keys_.begin(), keys_.end(), [](auto& k) {
    return k.kind == KeyEvent::Kind::Break;
  });
  if (found == keys_.end()) return false;
  keys_.erase(keys_.begin(), found);
  return true;
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  altPrefixed_ = false;
  params_.clear();
  utf8Remaining_ = 0;
}

void KeyDecoder::byte(unsigned char b) {
  switch (state_) {
    case State::Ground:
      ground(b);
      return;
    case State::Escape:
      escape(b);
      return;
    case State::EscapeEscape:
      if (b == '[' || b == 'O') {
        altPrefixed_ = true;
        state_ = b == '[' ? State::Csi : State::Ss3;
        return;
      }
      // Alt with Esc: no key of its own. The byte starts afresh.
      reset();
      byte(b);
      return;
    case State::Csi:
      if (b == '[' && params_.empty()) {
        state_ = State::CsiLinux;
      } else if (b >= 0x20 && b <= 0x3F) {
        if (params_.size() < 64) params_.push_back(static_cast<char>(b));
      } else if (b >= 0x40 && b <= 0x7E) {
        finishCsi(b);
      } else {
        // A control or non-ASCII byte cuts the sequence off; the byte is a
        // key of its own (Ctrl-C must always get through).
        reset();
        byte(b);
      }
      return;
    case State::CsiLinux:
      if (b >= 'A' && b <= 'E') {
        deliver(KeyEvent::noCharacter(
            static_cast<std::uint8_t>(pc_scan::kF1 + b - 'A')));
        reset();
      } else if (b >= 0x20 && b <= 0x7E) {
        reset();
      } else {
        reset();
        byte(b);
      }
      return;
    case State::Ss3:
      if (b >= 0x20 && b <= 0x3F) {
        if (params_.size() < 64) params_.push_back(static_cast<char>(b));
      } else if (b >= 0x40 && b <= 0x7E) {
        finishSs3(b);
      } else {
        reset();
        byte(b);
      }
      return;
    case State::String:
      if (b == 0x1B) {
        state_ = State::StringEscape;
      } else if (b == 0x07 || b == 0x18 || b == 0x1A) {
        reset();  // BEL ends a string; CAN and SUB cancel it
      } else if (b == 0x03) {
        reset();
        byte(b);
      }
      return;
    case State::StringEscape:
      if (b == '\\') {
        reset();
      } else {
        // An Esc that is not ST ends the string and starts a new sequence.
        reset();
        state_ = State::Escape;
        byte(b);
      }
      return;
    case State::Utf8:
      if ((b & 0xC0) != 0x80) {
        reset();
        byte(b);
        return;
      }
      codePoint_ = (codePoint_ << 6) | (b & 0x3F);
      if (--utf8Remaining_ > 0) return;
      {
        const char32_t u = codePoint_;
        const bool dropped = altPrefixed_;
        reset();
        const bool valid =
            u >= utf8Minimum_ && u <= 0x10FFFF && !(u >= 0xD800 && u <= 0xDFFF);
        const int code = valid ? cp866::FromUnicode(u) : -1;
        if (!dropped && code >= 0x80) {
          deliver(KeyEvent::character(static_cast<std::uint8_t>(code)));
        }
      }
      return;
  }
}

void KeyDecoder::ground(unsigned char b) {
  if (b < 0x20 || b == 0x7F) {
    control(b);
  } else if (b < 0x7F) {
    deliver(KeyEvent::character(b));
  } else if (b >= 0xC2 && b <= 0xF4) {
    state_ = State::Utf8;
    if (b < 0xE0) {
      codePoint_ = b & 0x1F;
      utf8Remaining_ = 1;
      utf8Minimum_ = 0x80;
    } else if (b < 0xF0) {
      codePoint_ = b & 0x0F;
      utf8Remaining_ = 2;
      utf8Minimum_ = 0x800;
    } else {
      codePoint_ = b & 0x07;
      utf8Remaining_ = 3;
      utf8Minimum_ = 0x10000;
    }
  }
  // Other bytes are not the start of any UTF-8 character: dropped.
}

void KeyDecoder::control(unsigned char b) {
  switch (b) {
    case 0x1B:
      state_ = State::Escape;
      return;
    case 0x03:  // Ctrl-C: the terminal's Ctrl-Break
      deliver(KeyEvent::breakKey());
      return;
    case 0x7F:  // what most terminals send for Backspace
      deliver(KeyEvent::character(8));
      return;
    case 0x00:  // Ctrl-Space or Ctrl-@: a PC gives Ctrl-2, 0 then 3
      deliver(KeyEvent::noCharacter(3));
      return;
    default:
      deliver(KeyEvent::character(b));
  }
}

void KeyDecoder::escape(unsigned char b) {
  switch (b) {
    case '[':
      state_ = State::Csi;
      return;
    case 'O':
      state_ = State::Ss3;
      return;
    case 'P':  // DCS
    case ']':  // OSC
    case '_':  // APC
    case 'X':  // SOS
    case '^':  // PM
      state_ = State::String;
      return;
    case 0x1B:
      state_ = State::EscapeEscape;
      return;
    default:
      break;
  }
  reset();
  if (b == 0x03) {
    deliver(KeyEvent::breakKey());
  } else if (b >= 0x20 && b < 0x7F) {
    if (const std::uint8_t scan = AltScanCode(b)) {
      deliver(KeyEvent::noCharacter(scan));
    }
  } else if (b >= 0xC2 && b <= 0xF4) {
    // Alt with a non-ASCII letter: PC keys have no such code; the whole
    // character is read and dropped.
    ground(b);
    altPrefixed_ = true;
  }
  // Alt with a control key: dropped.
}

void KeyDecoder::finishCsi(unsigned char final) {
  const std::string params = params_;
  const int alt = altPrefixed_ ? kAlt : 0;
  reset();
  // Private markers and intermediates belong to the terminal's replies
  // (device attributes, mouse and focus reports, window sizes), never to a
  // key.
  const auto numbers = Numbers(params);
  if (!numbers) return;
  const int p0 = (*numbers)[0];
  std::optional<KeyEvent> key;
  switch (final) {
    case '~': {
      const int mods = ModifierBits(*numbers, 1) | alt;
      switch (p0) {
        case 1:
        case 7:
          key = CursorWithModifiers(kHome, mods);
          break;
        case 2:
          key = CursorWithModifiers(kIns, mods);
          break;
        case 3:
          key = CursorWithModifiers(kDel, mods);
          break;
        case 4:
        case 8:
          key = CursorWithModifiers(kEnd, mods);
          break;
        case 5:
          key = CursorWithModifiers(kPgUp, mods);
          break;
        case 6:
          key = CursorWithModifiers(kPgDn, mods);
          break;
        default:
          if (p0 >= 11 && p0 <= 15) {
            key = FunctionWithModifiers(p0 - 10, mods);
          } else if (p0 >= 17 && p0 <= 21) {
            key = FunctionWithModifiers(p0 - 11, mods);
          }
          // F11, F12, paste brackets and the rest: no PC key.
      }
      break;
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'H':
    case 'F':
    case 'P':
    case 'Q':
    case 'R':
    case 'S': {
      // Only the plain and the "1;mods" forms are keys; "row;col R" is a
      // cursor position report.
      if (p0 > 1 || (p0 < 0 && numbers->size() > 1)) return;
      if (numbers->size() > 2) return;
      key = LetterKey(final, ModifierBits(*numbers, 1) | alt);
      break;
    }
    case 'Z':  // Shift-Tab: 0 then 15 on a PC
      if (numbers->size() == 1 && p0 < 0 && alt == 0) {
        key = KeyEvent::noCharacter(15);
      }
      break;
    default:
      break;
  }
  if (key) deliver(*key);
}

void KeyDecoder::finishSs3(unsigned char final) {
  const auto numbers = Numbers(params_);
  const int alt = altPrefixed_ ? kAlt : 0;
  reset();
  if (!numbers || numbers->size() > 2) return;
  // "ESC O 5 P" (older terminals) and "ESC O 1 ; 5 P" both carry modifiers.
  const int mods = (numbers->size() == 2 ? ModifierBits(*numbers, 1)
                                         : ModifierBits(*numbers, 0)) |
                   alt;
  std::optional<KeyEvent> key = LetterKey(final, mods);
  switch (final) {
    case 'M':  // keypad Enter in application mode
      if (mods == 0) key = KeyEvent::character(13);
      break;
    default:
      // The keypad's application-mode characters.
      if (mods == 0) {
        static constexpr std::string_view kFrom = "jklmnopqrstuvwxyX";
        static constexpr std::string_view kTo = "*+,-./0123456789=";
        const std::size_t at = kFrom.find(static_cast<char>(final));
        if (at != std::string_view::npos) {
          key = KeyEvent::character(static_cast<std::uint8_t>(kTo[at]));
        }
      }
  }
  if (key) deliver(*key);
}
