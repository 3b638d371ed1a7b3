#include "platform/web/browser_keys.h"

#include <array>
#include <cstdint>

#include "console/ctrl_letter.h"
#include "console/pc_keys.h"
#include "console/utf8.h"

namespace {

// The named keys of the browser's key vocabulary that a PC keyboard has.
// Tab is not among them: in the page it moves the focus between the screen
// and the buttons. The exercise never needs it (a typed line ignores it, and
// where any key will do, every other key does); Ctrl-I still gives code 9,
// as on a PC.
struct NamedKey {
  std::string_view name;
  KeyEvent::Kind kind;
  std::uint8_t code;
};
constexpr std::array<NamedKey, 14> kNamedKeys = {{
    {"Escape", KeyEvent::Kind::Character, pc_key::kEsc},
    {"Enter", KeyEvent::Kind::Character, pc_key::kEnter},
    {"Backspace", KeyEvent::Kind::Character, pc_key::kBackspace},
    {"ArrowUp", KeyEvent::Kind::NoCharacter, pc_scan::kUp},
    {"ArrowDown", KeyEvent::Kind::NoCharacter, pc_scan::kDown},
    {"ArrowLeft", KeyEvent::Kind::NoCharacter, pc_scan::kLeft},
    {"ArrowRight", KeyEvent::Kind::NoCharacter, pc_scan::kRight},
    {"Home", KeyEvent::Kind::NoCharacter, pc_scan::kHome},
    {"End", KeyEvent::Kind::NoCharacter, pc_scan::kEnd},
    {"PageUp", KeyEvent::Kind::NoCharacter, pc_scan::kPageUp},
    {"PageDown", KeyEvent::Kind::NoCharacter, pc_scan::kPageDown},
    {"Insert", KeyEvent::Kind::NoCharacter, pc_scan::kInsert},
    {"Delete", KeyEvent::Kind::NoCharacter, pc_scan::kDelete},
    // Ctrl with Pause is reported as Cancel.
    {"Cancel", KeyEvent::Kind::Break, 0},
}};

bool AltGr(BrowserModifiers mods) { return mods.ctrl && mods.alt; }

// F1..F10 by name.
std::optional<KeyEvent> FunctionKey(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int n = 0;
  for (const char c : key.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 10) return std::nullopt;
  return KeyEvent::noCharacter(static_cast<std::uint8_t>(pc_scan::kF1 + n - 1));
}

// The letter of a Ctrl combination, as KeyOfCtrlWith takes it: the
// layout's, else the one at the key's place ("KeyC").
char CtrlLetter(std::string_view key, std::string_view code) {
  if (key.size() == 1 && KeyOfCtrlWith(key[0])) return key[0];
  if (code.size() == 4 && code.substr(0, 3) == "Key") return code[3];
  return 0;
}

}  // namespace

std::optional<KeyEvent> KeyOfBrowserKey(std::string_view key,
                                        std::string_view code,
                                        BrowserModifiers mods) {
  if (key == "Pause" || code == "Pause") return KeyEvent::breakKey();
  if (mods.meta) return std::nullopt;  // the system's shortcuts
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.name) return KeyEvent{named.kind, named.code};
  }
  if (const auto f = FunctionKey(key)) return f;
  if (mods.ctrl && !AltGr(mods)) {
    if (const auto ctrlKey = KeyOfCtrlWith(CtrlLetter(key, code)))
      return ctrlKey;
  }
  return std::nullopt;
}

bool TypesCharacter(std::string_view key, BrowserModifiers mods) {
  if (mods.meta || ((mods.ctrl || mods.alt) && !AltGr(mods))) return false;
  // Named keys ("Shift", "Dead", "Unidentified") are longer than one
  // character; a character is one code point, up to four UTF-8 bytes.
  std::size_t pos = 0;
  if (key.empty()) return false;
  utf8::Next(key, pos);
  return pos == key.size();
}
