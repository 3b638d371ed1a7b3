#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "console/cp866.h"
#include "console/pc_keys.h"
#include "platform/terminal/csi_parameters.h"

namespace {

using pc_scan::kDelete, pc_scan::kDown, pc_scan::kEnd, pc_scan::kHome,
    pc_scan::kInsert, pc_scan::kLeft, pc_scan::kPageDown, pc_scan::kPageUp,
    pc_scan::kRight, pc_scan::kUp;

// What a PC's keyboard gives for a cursor key alone, with Ctrl and with
// Alt. Shift leaves the grey cursor keys as they are.
struct CursorKey {
  std::uint8_t plain, ctrl;
  std::uint8_t alt() const {
    return static_cast<std::uint8_t>(plain + pc_scan::kAltOffset);
  }
};
constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {pc_scan::kHome, pc_scan::kCtrlHome},
    {pc_scan::kUp, pc_scan::kCtrlUp},
    {pc_scan::kPageUp, pc_scan::kCtrlPageUp},
    {pc_scan::kLeft, pc_scan::kCtrlLeft},
    {pc_scan::kRight, pc_scan::kCtrlRight},
    {pc_scan::kEnd, pc_scan::kCtrlEnd},
    {pc_scan::kDown, pc_scan::kCtrlDown},
    {pc_scan::kPageDown, pc_scan::kCtrlPageDown},
    {pc_scan::kInsert, pc_scan::kCtrlInsert},
    {pc_scan::kDelete, pc_scan::kCtrlDelete},
}};

// xterm's modifier parameter is 1 plus these bits.
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

std::optional<KeyEvent> CursorWithModifiers(std::uint8_t plain, int mods) {
  if (mods & ~(kShift | kAlt | kCtrl)) return std::nullopt;  // Meta, Super
  for (const CursorKey& k : kCursorKeys) {
    if (k.plain != plain) continue;
    if (mods & kAlt) return KeyEvent::noCharacter(k.alt());
    if (mods & kCtrl) return KeyEvent::noCharacter(k.ctrl);
    return KeyEvent::noCharacter(k.plain);
  }
  return std::nullopt;
}

// F1..F10 alone, with Shift, Ctrl and Alt: four runs of ten PC scan codes.
std::optional<KeyEvent> FunctionWithModifiers(int n, int mods) {
  if (mods & ~(kShift | kAlt | kCtrl)) return std::nullopt;
  std::uint8_t first = pc_scan::kF1;
  if (mods & kAlt) {
    first = pc_scan::kAltF1;
  } else if (mods & kCtrl) {
    first = pc_scan::kCtrlF1;
  } else if (mods & kShift) {
    first = pc_scan::kShiftF1;
  }
  return KeyEvent::noCharacter(static_cast<std::uint8_t>(first + n - 1));
}

// The PC scan code of Alt with a letter or digit key, 0 for none.
std::uint8_t AltScanCode(unsigned char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl",
                                               "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {pc_scan::kAltQ, pc_scan::kAltA,
                                               pc_scan::kAltZ};
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  for (std::size_t r = 0; r < 3; ++r) {
    const std::size_t at = kRows[r].find(static_cast<char>(c));
    if (at != std::string_view::npos) {
      return static_cast<std::uint8_t>(kRowStart[r] + at);
    }
  }
  if (c >= '1' && c <= '9') {
    return static_cast<std::uint8_t>(pc_scan::kAlt1 + c - '1');
  }
  if (c == '0') return pc_scan::kAlt0;
  if (c == '-') return pc_scan::kAltMinus;
  if (c == '=') return pc_scan::kAltEquals;
  return 0;
}

// Modifier bits of field `index` (absent: none).
int ModifierBits(const CsiParameters& p, std::size_t index) {
  const int field = p.at(index, 1);
  return field < 1 ? 0 : field - 1;
}

// The kitty keyboard protocol's modifier bits beyond xterm's: Super,
// Hyper, Meta make a key no PC has; Caps Lock and Num Lock change nothing.
constexpr int kOtherModifiers = 8 | 16 | 32;
constexpr int kLockModifiers = 64 | 128;

// The bytes after ESC that open a string: DCS, OSC, APC, SOS and PM.
bool IsStringOpener(unsigned char b) {
  return b == 'P' || b == ']' || b == '_' || b == 'X' || b == '^';
}

// The kitty keyboard protocol's code of the Pause key.
constexpr int kKittyPause = 57362;

// The PC key of a kitty keyboard protocol key, "CSI code ; mods u": the
// Esc key and the Ctrl and Alt keys that keep no legacy bytes, and the
// keypad's own keys.
std::optional<KeyEvent> KittyKey(int code, int mods) {
  // Pause is the PC's Ctrl-Break with any modifier: it breaks in every
  // frontend.
  if (code == kKittyPause) return KeyEvent::breakKey();
  mods &= ~kLockModifiers;
  if (mods & kOtherModifiers) return std::nullopt;
  const bool alt = (mods & kAlt) != 0;
  const bool ctrl = (mods & kCtrl) != 0;
  // The keypad: 57399 to 57408 are its digits, then . / * - + Enter = ,
  // and its cursor keys.
  static constexpr std::string_view kKeypadText = "0123456789./*-+\r=,";
  if (code >= 57399 && code < 57399 + static_cast<int>(kKeypadText.size())) {
    if (mods != 0) return std::nullopt;
    return KeyEvent::character(static_cast<std::uint8_t>(
        kKeypadText[static_cast<std::size_t>(code - 57399)]));
  }
  static constexpr std::uint8_t kKeypadCursor[] = {
      kLeft,     kRight, kUp,  kDown,   kPageUp,
      kPageDown, kHome,  kEnd, kInsert, kDelete};
  if (code >= 57417 && code < 57417 + 10) {
    return CursorWithModifiers(kKeypadCursor[code - 57417], mods);
  }
  if (code == 27) {
    if (ctrl || alt) return std::nullopt;
    return KeyEvent::character(pc_key::kEsc);
  }
  if (code == 13 || code == 9) {
    if (ctrl || alt) return std::nullopt;
    return KeyEvent::character(static_cast<std::uint8_t>(code));
  }
  if (code == 127) {
    if (ctrl || alt) return std::nullopt;
    return KeyEvent::character(pc_key::kBackspace);
  }
  if (code < 0x20 || code >= 0x7F || (ctrl && alt)) return std::nullopt;
  const auto c = static_cast<unsigned char>(code);
  if (alt) {
    if (const std::uint8_t scan = AltScanCode(c))
      return KeyEvent::noCharacter(scan);
    return std::nullopt;
  }
  if (ctrl) {
    if (c == 'c' || c == 'C') return KeyEvent::breakKey();
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      return KeyEvent::character(static_cast<std::uint8_t>(c & 0x1F));
    if (c == '2' || c == '@' || c == ' ')
      return KeyEvent::noCharacter(pc_scan::kCtrl2);
    return std::nullopt;
  }
  // A key that gives text comes as text; this one has none of ours.
  return KeyEvent::character(c);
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

KeyDecoder::Pending KeyDecoder::pending() const {
  switch (state_) {
    case State::Ground:
      return Pending::None;
    case State::String:
    case State::StringEscape:
      return Pending::String;
    default:
      return Pending::Sequence;
  }
}

std::vector<TerminalReply> KeyDecoder::takeReplies() {
  std::vector<TerminalReply> replies;
  replies.swap(replies_);
  return replies;
}

void KeyDecoder::keepReply(TerminalReply reply) {
  // Replies come to the program's few queries; a terminal that sends more
  // cannot take its memory.
  if (awaitingReplies_ && replies_.size() < kMaxReplies) {
    replies_.push_back(std::move(reply));
  }
}

void KeyDecoder::timeoutExpired() {
  if (state_ == State::Escape) deliver(KeyEvent::character(pc_key::kEsc));
  reset();
}

std::optional<KeyEvent> KeyDecoder::takeKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::deliver(KeyEvent key) {
  if (key.kind == KeyEvent::Kind::Break) keys_.clear();
  keys_.push_back(key);
}

void KeyDecoder::reset() {
  state_ = State::Ground;
  altPrefixed_ = false;
  params_.clear();
  stringBody_.clear();
  utf8Remaining_ = 0;
}

void KeyDecoder::byte(unsigned char b) {
  switch (state_) {
    case State::Ground:
      return ground(b);
    case State::Escape:
      return escape(b);
    case State::EscapeEscape:
      return escapeEscape(b);
    case State::Csi:
      return csi(b);
    case State::CsiLinux:
      return csiLinux(b);
    case State::Ss3:
      return ss3(b);
    case State::String:
      return string(b);
    case State::StringEscape:
      return stringEscape(b);
    case State::Utf8:
      return utf8(b);
  }
}

void KeyDecoder::restartWith(unsigned char b) {
  reset();
  byte(b);
}

void KeyDecoder::escapeEscape(unsigned char b) {
  if (b == '[' || b == 'O') {
    altPrefixed_ = true;
    state_ = b == '[' ? State::Csi : State::Ss3;
    return;
  }
  if (awaitingReplies_ && IsStringOpener(b)) {
    // No terminal puts an Alt's ESC before its replies: the first ESC was
    // the Esc key, pressed as the reply came.
    deliver(KeyEvent::character(pc_key::kEsc));
    reset();
    escape(b);
    return;
  }
  // Alt with Esc: no key of its own. The byte starts afresh.
  restartWith(b);
}

void KeyDecoder::csi(unsigned char b) {
  if (b == '[' && params_.empty()) {
    state_ = State::CsiLinux;
  } else if (b >= 0x20 && b <= 0x3F) {
    if (params_.size() < 64) params_.push_back(static_cast<char>(b));
  } else if (b >= 0x40 && b <= 0x7E) {
    finishCsi(b);
  } else {
    // A control or non-ASCII byte cuts the sequence off; the byte is a key
    // of its own (Ctrl-C must always get through).
    restartWith(b);
  }
}

void KeyDecoder::csiLinux(unsigned char b) {
  if (b >= 'A' && b <= 'E') {
    deliver(KeyEvent::noCharacter(
        static_cast<std::uint8_t>(pc_scan::kF1 + b - 'A')));
    reset();
  } else if (b >= 0x20 && b <= 0x7E) {
    reset();
  } else {
    restartWith(b);
  }
}

void KeyDecoder::ss3(unsigned char b) {
  if (b >= 0x20 && b <= 0x3F) {
    if (params_.size() < 64) params_.push_back(static_cast<char>(b));
  } else if (b >= 0x40 && b <= 0x7E) {
    finishSs3(b);
  } else {
    restartWith(b);
  }
}

void KeyDecoder::string(unsigned char b) {
  if (b == pc_key::kEsc) {
    state_ = State::StringEscape;
  } else if (b == 0x07) {  // BEL ends a string as ST does
    finishString();
  } else if (b == 0x18 || b == 0x1A) {
    reset();  // CAN and SUB cancel it
  } else if (b == pc_key::kCtrlC) {
    restartWith(b);
  } else if (stringBody_.size() < kMaxStringBody) {
    stringBody_.push_back(static_cast<char>(b));
  }
}

void KeyDecoder::finishString() {
  keepReply({stringKind_, std::move(stringBody_), 0});
  reset();
}

void KeyDecoder::stringEscape(unsigned char b) {
  if (b == '\\') {
    finishString();
    return;
  }
  // An Esc that is not ST ends the string and starts a new sequence.
  reset();
  state_ = State::Escape;
  byte(b);
}

void KeyDecoder::utf8(unsigned char b) {
  if ((b & 0xC0) != 0x80) return restartWith(b);
  codePoint_ = (codePoint_ << 6) | (b & 0x3F);
  if (--utf8Remaining_ > 0) return;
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
    case pc_key::kEsc:
      state_ = State::Escape;
      return;
    case pc_key::kCtrlC:  // the terminal's Ctrl-Break
      deliver(KeyEvent::breakKey());
      return;
    case 0x7F:  // what most terminals send for Backspace
      deliver(KeyEvent::character(pc_key::kBackspace));
      return;
    case 0x00:  // Ctrl-Space or Ctrl-@: a PC gives Ctrl-2, 0 then 3
      deliver(KeyEvent::noCharacter(pc_scan::kCtrl2));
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
      if (awaitingReplies_) {
        state_ = State::String;
        stringKind_ = static_cast<char>(b);
        stringBody_.clear();
        return;
      }
      break;  // Alt with the key
    case pc_key::kEsc:
      state_ = State::EscapeEscape;
      return;
    default:
      break;
  }
  reset();
  if (b == pc_key::kCtrlC) {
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
  const CsiParameters p = ReadCsiParameters(params_);
  const int alt = altPrefixed_ ? kAlt : 0;
  std::string params = std::move(params_);
  reset();
  // Private markers and intermediates belong to the terminal's replies
  // (device attributes, mouse and focus reports, window sizes), never to a
  // key; so does a window's size in pixels.
  if (p.marker != 0 || !p.plain || final == 't') {
    // No terminal puts an Alt's ESC before its replies: the first ESC was
    // the Esc key, pressed as the reply came.
    if (alt != 0 && awaitingReplies_)
      deliver(KeyEvent::character(pc_key::kEsc));
    keepReply({'[', std::move(params), static_cast<char>(final)});
    if (p.marker == '?' && final == 'c') awaitingReplies_ = false;
    return;
  }
  const int p0 = p.values[0];
  std::optional<KeyEvent> key;
  switch (final) {
    case '~': {
      const int mods = ModifierBits(p, 1) | alt;
      switch (p0) {
        case 1:
        case 7:
          key = CursorWithModifiers(kHome, mods);
          break;
        case 2:
          key = CursorWithModifiers(kInsert, mods);
          break;
        case 3:
          key = CursorWithModifiers(kDelete, mods);
          break;
        case 4:
        case 8:
          key = CursorWithModifiers(kEnd, mods);
          break;
        case 5:
          key = CursorWithModifiers(kPageUp, mods);
          break;
        case 6:
          key = CursorWithModifiers(kPageDown, mods);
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
      if (p0 > 1 || (p0 < 0 && p.values.size() > 1)) return;
      if (p.values.size() > 2) return;
      key = LetterKey(final, ModifierBits(p, 1) | alt);
      break;
    }
    case 'Z':  // Shift-Tab: 0 then 15 on a PC
      if (p.values.size() == 1 && p0 < 0 && alt == 0) {
        key = KeyEvent::noCharacter(pc_scan::kShiftTab);
      }
      break;
    case 'u':  // the kitty keyboard protocol
      if (p.values.size() <= 2 && p0 >= 0) {
        key = KittyKey(p0, ModifierBits(p, 1) | alt);
      }
      break;
    default:
      break;
  }
  if (key) deliver(*key);
}

void KeyDecoder::finishSs3(unsigned char final) {
  const CsiParameters p = ReadCsiParameters(params_);
  const int alt = altPrefixed_ ? kAlt : 0;
  reset();
  if (p.marker != 0 || !p.plain || p.values.size() > 2) return;
  // "ESC O 5 P" (older terminals) and "ESC O 1 ; 5 P" both carry modifiers.
  const int mods =
      (p.values.size() == 2 ? ModifierBits(p, 1) : ModifierBits(p, 0)) | alt;
  std::optional<KeyEvent> key = LetterKey(final, mods);
  switch (final) {
    case 'M':  // keypad Enter in application mode
      if (mods == 0) key = KeyEvent::character(pc_key::kEnter);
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
