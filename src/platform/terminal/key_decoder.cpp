#include "platform/terminal/key_decoder.h"

#include <array>
#include <cstdint>
#include <vector>

#include "console/cp866.h"
#include "console/ctrl_letter.h"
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

// A key as a sequence names it: a cursor key by its scan code, or a
// function key by its number.
struct NamedKey {
  std::uint8_t cursor = 0;
  int function = 0;
};

std::optional<KeyEvent> WithModifiers(NamedKey key, int mods) {
  if (key.function != 0) return FunctionWithModifiers(key.function, mods);
  return CursorWithModifiers(key.cursor, mods);
}

// "CSI number ; mods ~": the VT's editing and function keys. F11, F12,
// the paste brackets and the rest have no PC key.
struct TildeKey {
  int number;
  NamedKey key;
};
constexpr TildeKey kTildeKeys[] = {
    {1, {kHome}},   {2, {kInsert}},   {3, {kDelete}}, {4, {kEnd}},
    {5, {kPageUp}}, {6, {kPageDown}}, {7, {kHome}},   {8, {kEnd}},
    {11, {0, 1}},   {12, {0, 2}},     {13, {0, 3}},   {14, {0, 4}},
    {15, {0, 5}},   {17, {0, 6}},     {18, {0, 7}},   {19, {0, 8}},
    {20, {0, 9}},   {21, {0, 10}},
};

// "CSI 1 ; mods letter" and "SS3 letter": the cursor keys and F1..F4.
struct LetterKey {
  unsigned char final;
  NamedKey key;
};
constexpr LetterKey kLetterKeys[] = {
    {'A', {kUp}},   {'B', {kDown}}, {'C', {kRight}}, {'D', {kLeft}},
    {'H', {kHome}}, {'F', {kEnd}},  {'P', {0, 1}},   {'Q', {0, 2}},
    {'R', {0, 3}},  {'S', {0, 4}},
};

const NamedKey* FindLetterKey(unsigned char final) {
  for (const LetterKey& k : kLetterKeys) {
    if (k.final == final) return &k.key;
  }
  return nullptr;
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

// The kitty keyboard protocol: "CSI code ; mods u".
namespace kitty {
// Its modifier bits beyond xterm's: Super, Hyper, Meta make a key no PC
// has; Caps Lock and Num Lock change nothing.
constexpr int kOtherModifiers = 8 | 16 | 32;
constexpr int kLockModifiers = 64 | 128;
// The codes of the keys it names beyond the characters'.
constexpr int kEsc = 27;
constexpr int kEnter = 13;
constexpr int kTab = 9;
constexpr int kBackspace = 127;
constexpr int kPause = 57362;
// The keypad: its digits, then . / * - + Enter = , in this order, and its
// cursor keys.
constexpr int kKeypadFirst = 57399;
constexpr std::string_view kKeypadText = "0123456789./*-+\r=,";
constexpr int kKeypadCursorFirst = 57417;
constexpr std::uint8_t kKeypadCursor[] = {kLeft,   kRight,    kUp,   kDown,
                                          kPageUp, kPageDown, kHome, kEnd,
                                          kInsert, kDelete};
}  // namespace kitty

// The keys that keep no legacy bytes of their own in the kitty protocol
// and come with no modifier the PC's key has.
std::optional<KeyEvent> KittyUnmodifiedKey(int code) {
  switch (code) {
    case kitty::kEsc:
      return KeyEvent::character(pc_key::kEsc);
    case kitty::kEnter:
      return KeyEvent::character(pc_key::kEnter);
    case kitty::kTab:
      return KeyEvent::character(pc_key::kTab);
    case kitty::kBackspace:
      return KeyEvent::character(pc_key::kBackspace);
    default:
      return std::nullopt;
  }
}

// The PC key of a kitty keyboard protocol key: the Esc key and the Ctrl
// and Alt keys that keep no legacy bytes, and the keypad's own keys.
std::optional<KeyEvent> KittyKey(int code, int mods) {
  // Pause is the PC's Ctrl-Break with any modifier: it breaks in every
  // frontend.
  if (code == kitty::kPause) return KeyEvent::breakKey();
  mods &= ~kitty::kLockModifiers;
  if (mods & kitty::kOtherModifiers) return std::nullopt;
  const bool alt = (mods & kAlt) != 0;
  const bool ctrl = (mods & kCtrl) != 0;
  const int keypadDigit = code - kitty::kKeypadFirst;
  if (keypadDigit >= 0 &&
      keypadDigit < static_cast<int>(kitty::kKeypadText.size())) {
    if (mods != 0) return std::nullopt;
    return KeyEvent::character(static_cast<std::uint8_t>(
        kitty::kKeypadText[static_cast<std::size_t>(keypadDigit)]));
  }
  const int keypadCursor = code - kitty::kKeypadCursorFirst;
  if (keypadCursor >= 0 &&
      keypadCursor < static_cast<int>(std::size(kitty::kKeypadCursor))) {
    return CursorWithModifiers(
        kitty::kKeypadCursor[static_cast<std::size_t>(keypadCursor)], mods);
  }
  if (const auto key = KittyUnmodifiedKey(code)) {
    if (ctrl || alt) return std::nullopt;
    return key;
  }
  if (code < 0x20 || code >= 0x7F || (ctrl && alt)) return std::nullopt;
  const auto c = static_cast<unsigned char>(code);
  if (alt) {
    if (const std::uint8_t scan = AltScanCode(c))
      return KeyEvent::noCharacter(scan);
    return std::nullopt;
  }
  if (ctrl) {
    if (const auto key = KeyOfCtrlWith(static_cast<char>(c))) return key;
    if (c == '2' || c == '@' || c == ' ')
      return KeyEvent::noCharacter(pc_scan::kCtrl2);
    return std::nullopt;
  }
  // A key that gives text comes as text; this one has none of ours.
  return KeyEvent::character(c);
}

// Whether a control sequence is the terminal's reply, never a key: a
// private marker or intermediates (device attributes, mouse and focus
// reports, window sizes), or a window's size in pixels.
bool IsReply(const CsiParameters& p, unsigned char final) {
  return p.marker != 0 || !p.plain || final == 't';
}

// The key of a control sequence that is no reply.
std::optional<KeyEvent> CsiKey(const CsiParameters& p, unsigned char final,
                               int alt) {
  const int p0 = p.values[0];
  const int mods = ModifierBits(p, 1) | alt;
  if (final == '~') {
    for (const TildeKey& k : kTildeKeys) {
      if (k.number == p0) return WithModifiers(k.key, mods);
    }
    return std::nullopt;
  }
  if (final == 'Z') {  // Shift-Tab: 0 then 15 on a PC
    if (p.values.size() != 1 || p0 >= 0 || alt != 0) return std::nullopt;
    return KeyEvent::noCharacter(pc_scan::kShiftTab);
  }
  if (final == 'u') {
    if (p.values.size() > 2 || p0 < 0) return std::nullopt;
    return KittyKey(p0, mods);
  }
  // Only the plain and the "1;mods" forms are keys; "row;col R" is a cursor
  // position report.
  const NamedKey* key = FindLetterKey(final);
  if (key == nullptr || p0 > 1 || (p0 < 0 && p.values.size() > 1) ||
      p.values.size() > 2)
    return std::nullopt;
  return WithModifiers(*key, mods);
}

// The keypad's characters in application mode, "SS3 letter".
std::optional<KeyEvent> KeypadApplicationKey(unsigned char final) {
  if (final == 'M') return KeyEvent::character(pc_key::kEnter);
  static constexpr std::string_view kFrom = "jklmnopqrstuvwxyX";
  static constexpr std::string_view kTo = "*+,-./0123456789=";
  const std::size_t at = kFrom.find(static_cast<char>(final));
  if (at == std::string_view::npos) return std::nullopt;
  return KeyEvent::character(static_cast<std::uint8_t>(kTo[at]));
}

// How the string replies to the queries a terminal may be sent begin, by
// their opener: DECRQSS ("1$r", "0$r"), XTGETTCAP ("1+r", "0+r") and
// XTVERSION (">|") in a DCS, the kitty graphics reply ("Gi=") in an APC,
// a number and ';' in an OSC. '9' stands for one digit or more. No one
// types these in one piece after an Alt key.
struct ReplyOpening {
  unsigned char opener;
  std::string_view begins;
};
constexpr ReplyOpening kReplyOpenings[] = {
    {'P', "1$r"}, {'P', "0$r"}, {'P', "1+r"}, {'P', "0+r"},
    {'P', ">|"},  {'_', "Gi="}, {']', "9;"},
};

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether the parameters of a control sequence not yet ended can only be a
// reply's: a private marker, a sub-parameter or an intermediate byte, or a
// third field, which no key has.
bool BeginsReply(std::string_view params) {
  if (params.empty()) return false;
  if (params.front() >= '<' && params.front() <= '?') return true;
  int separators = 0;
  for (const char c : params) {
    if (c == ';') ++separators;
    if (c == ':' || (c >= 0x20 && c <= 0x2F)) return true;
  }
  return separators >= 2;
}

enum class Opening { Possible, Begun, NotAReply };

Opening Match(std::string_view pattern, std::string_view bytes) {
  std::size_t at = 0;
  for (const char want : pattern) {
    if (at == bytes.size()) return Opening::Possible;
    if (want == '9') {
      if (!IsDigit(static_cast<unsigned char>(bytes[at]))) {
        return Opening::NotAReply;
      }
      while (at < bytes.size() &&
             IsDigit(static_cast<unsigned char>(bytes[at])))
        ++at;
    } else if (bytes[at++] != want) {
      return Opening::NotAReply;
    }
  }
  return Opening::Begun;
}

Opening MatchReply(unsigned char opener, std::string_view bytes) {
  Opening best = Opening::NotAReply;
  for (const ReplyOpening& r : kReplyOpenings) {
    if (r.opener != opener) continue;
    const Opening o = Match(r.begins, bytes);
    if (o == Opening::Begun) return o;
    if (o == Opening::Possible) best = o;
  }
  return best;
}

bool OpensString(unsigned char b) {
  for (const ReplyOpening& r : kReplyOpenings) {
    if (r.opener == b) return true;
  }
  return false;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  for (const char c : bytes) read(static_cast<unsigned char>(c));
}

KeyDecoder::Pending KeyDecoder::pending() const {
  switch (state_) {
    case State::Plain:
      return Pending::None;
    case State::Reply:
    case State::EscInReply:
      return Pending::Reply;
    case State::Csi:
      return BeginsReply(params_) ? Pending::Reply : Pending::Sequence;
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
  if (awaitingReplies_ && replies_.size() < kMaxReplies) {
    replies_.push_back(std::move(reply));
  }
}

void KeyDecoder::timeoutExpired() {
  if (state_ == State::ReplyOpening) return notAReply();
  if (state_ == State::AfterEsc) deliver(KeyEvent::character(pc_key::kEsc));
  reset();
}

void KeyDecoder::reset() {
  state_ = State::Plain;
  altPrefixed_ = false;
  escBeforeString_ = false;
  params_.clear();
  stringBody_.clear();
  utf8Remaining_ = 0;
}

void KeyDecoder::read(unsigned char b) {
  switch (state_) {
    case State::Plain:
      return readPlain(b);
    case State::AfterEsc:
      return readAfterEsc(b);
    case State::AfterTwoEscs:
      return readAfterTwoEscs(b);
    case State::Csi:
      return readCsi(b);
    case State::LinuxFunctionKey:
      return readLinuxFunctionKey(b);
    case State::Ss3:
      return readSs3(b);
    case State::ReplyOpening:
      return readReplyOpening(b);
    case State::Reply:
      return readReply(b);
    case State::EscInReply:
      return readEscInReply(b);
    case State::Utf8:
      return readUtf8(b);
  }
}

void KeyDecoder::restartWith(unsigned char b) {
  reset();
  read(b);
}

void KeyDecoder::readPlain(unsigned char b) {
  if (b < 0x20 || b == 0x7F) {
    readControl(b);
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

void KeyDecoder::readControl(unsigned char b) {
  switch (b) {
    case pc_key::kEsc:
      state_ = State::AfterEsc;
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

void KeyDecoder::readAfterEsc(unsigned char b) {
  switch (b) {
    case '[':
      state_ = State::Csi;
      return;
    case 'O':
      state_ = State::Ss3;
      return;
    case pc_key::kEsc:
      state_ = State::AfterTwoEscs;
      return;
    default:
      break;
  }
  if (OpensString(b)) return openReply(b, false);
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
    readPlain(b);
    altPrefixed_ = true;
  }
  // Alt with a control key: dropped.
}

void KeyDecoder::readAfterTwoEscs(unsigned char b) {
  if (b == '[' || b == 'O') {
    altPrefixed_ = true;
    state_ = b == '[' ? State::Csi : State::Ss3;
    return;
  }
  if (OpensString(b)) return openReply(b, true);
  // Alt with Esc: no key of its own. The byte starts afresh.
  restartWith(b);
}

void KeyDecoder::openReply(unsigned char opener, bool afterTwoEscs) {
  reset();
  state_ = State::ReplyOpening;
  stringKind_ = static_cast<char>(opener);
  escBeforeString_ = afterTwoEscs;
}

void KeyDecoder::readReplyOpening(unsigned char b) {
  stringBody_.push_back(static_cast<char>(b));
  switch (MatchReply(static_cast<unsigned char>(stringKind_), stringBody_)) {
    case Opening::Possible:
      return;
    case Opening::Begun:
      // No terminal puts an Alt's ESC before its replies: the first ESC was
      // the Esc key, pressed as the reply came.
      if (escBeforeString_) deliver(KeyEvent::character(pc_key::kEsc));
      escBeforeString_ = false;
      state_ = State::Reply;
      return;
    case Opening::NotAReply:
      return notAReply();
  }
}

void KeyDecoder::notAReply() {
  const auto opener = static_cast<unsigned char>(stringKind_);
  const bool afterTwoEscs = escBeforeString_;
  const std::string typed = std::move(stringBody_);
  reset();
  if (afterTwoEscs) {
    // Alt with Esc: no key of its own; the opener is typed.
    read(opener);
  } else if (const std::uint8_t scan = AltScanCode(opener)) {
    deliver(KeyEvent::noCharacter(scan));
  }
  for (const char c : typed) read(static_cast<unsigned char>(c));
}

void KeyDecoder::readCsi(unsigned char b) {
  if (b == '[' && params_.empty()) {
    state_ = State::LinuxFunctionKey;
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

void KeyDecoder::readLinuxFunctionKey(unsigned char b) {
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

void KeyDecoder::readSs3(unsigned char b) {
  if (b >= 0x20 && b <= 0x3F) {
    if (params_.size() < 64) params_.push_back(static_cast<char>(b));
  } else if (b >= 0x40 && b <= 0x7E) {
    finishSs3(b);
  } else {
    restartWith(b);
  }
}

void KeyDecoder::readReply(unsigned char b) {
  if (b == pc_key::kEsc) {
    state_ = State::EscInReply;
  } else if (b == 0x07) {  // BEL ends a string as ST does
    finishReply();
  } else if (b == 0x18 || b == 0x1A) {
    reset();  // CAN and SUB cancel it
  } else if (b < 0x20) {
    // No reply holds a control code: it cuts the reply off and is a key of
    // its own (Ctrl-C and Enter always get through).
    restartWith(b);
  } else if (stringBody_.size() < kMaxStringBody) {
    stringBody_.push_back(static_cast<char>(b));
  }
}

void KeyDecoder::finishReply() {
  keepReply({stringKind_, std::move(stringBody_), 0});
  reset();
}

void KeyDecoder::readEscInReply(unsigned char b) {
  if (b == '\\') {
    finishReply();
    return;
  }
  // An Esc that is not ST ends the string and starts a new sequence.
  reset();
  state_ = State::AfterEsc;
  read(b);
}

void KeyDecoder::readUtf8(unsigned char b) {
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

void KeyDecoder::finishCsi(unsigned char final) {
  const CsiParameters p = ReadCsiParameters(params_);
  const int alt = altPrefixed_ ? kAlt : 0;
  std::string params = std::move(params_);
  reset();
  if (IsReply(p, final)) {
    // No terminal puts an Alt's ESC before its replies: the first ESC was
    // the Esc key, pressed as the reply came.
    if (alt != 0) deliver(KeyEvent::character(pc_key::kEsc));
    keepReply({'[', std::move(params), static_cast<char>(final)});
    if (p.marker == '?' && final == 'c') awaitingReplies_ = false;
    return;
  }
  if (const auto key = CsiKey(p, final, alt)) deliver(*key);
}

void KeyDecoder::finishSs3(unsigned char final) {
  const CsiParameters p = ReadCsiParameters(params_);
  const int alt = altPrefixed_ ? kAlt : 0;
  reset();
  if (p.marker != 0 || !p.plain || p.values.size() > 2) return;
  // "ESC O 5 P" (older terminals) and "ESC O 1 ; 5 P" both carry modifiers.
  const int mods =
      (p.values.size() == 2 ? ModifierBits(p, 1) : ModifierBits(p, 0)) | alt;
  if (mods == 0) {
    if (const auto key = KeypadApplicationKey(final)) return deliver(*key);
  }
  if (const NamedKey* key = FindLetterKey(final)) {
    if (const auto k = WithModifiers(*key, mods)) deliver(*k);
  }
}
