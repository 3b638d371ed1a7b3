/*
 * Turns one SDL key press into the PC's key event, or into nothing when no case fits.
 * KeyOfKeyPress tries its cases in a fixed order, and the first that fits decides: Pause, the
 * control keys, F1 to F10, the cursor keys, and last Ctrl with a letter.
 */
#include "platform/window/key_translation.h"

#include "console/ctrl_letter.h"

namespace {
using pc_key::kBackspace;
using pc_key::kEnter;
using pc_key::kEsc;
using pc_key::kTab;

// The separate cursor keys count whatever Num Lock says; only the keypad, looked at second,
// depends on it.
std::optional<std::uint8_t> ScanOfCursorKey(SDL_Scancode code, bool numLock) {
  switch (code) {
    case SDL_SCANCODE_UP:
      return pc_scan::kUp;
    case SDL_SCANCODE_DOWN:
      return pc_scan::kDown;
    case SDL_SCANCODE_LEFT:
      return pc_scan::kLeft;
    case SDL_SCANCODE_RIGHT:
      return pc_scan::kRight;
    case SDL_SCANCODE_HOME:
      return pc_scan::kHome;
    case SDL_SCANCODE_END:
      return pc_scan::kEnd;
    case SDL_SCANCODE_PAGEUP:
      return pc_scan::kPageUp;
    case SDL_SCANCODE_PAGEDOWN:
      return pc_scan::kPageDown;
    case SDL_SCANCODE_INSERT:
      return pc_scan::kInsert;
    case SDL_SCANCODE_DELETE:
      return pc_scan::kDelete;
    default:
      break;
  }
  // Without Num Lock the keypad is the PC's second set of cursor keys; with
  // it, its digits arrive as text.
  if (numLock) return std::nullopt;
  switch (code) {
    case SDL_SCANCODE_KP_8:
      return pc_scan::kUp;
    case SDL_SCANCODE_KP_2:
      return pc_scan::kDown;
    case SDL_SCANCODE_KP_4:
      return pc_scan::kLeft;
    case SDL_SCANCODE_KP_6:
      return pc_scan::kRight;
    case SDL_SCANCODE_KP_7:
      return pc_scan::kHome;
    case SDL_SCANCODE_KP_1:
      return pc_scan::kEnd;
    case SDL_SCANCODE_KP_9:
      return pc_scan::kPageUp;
    case SDL_SCANCODE_KP_3:
      return pc_scan::kPageDown;
    case SDL_SCANCODE_KP_0:
      return pc_scan::kInsert;
    case SDL_SCANCODE_KP_PERIOD:
      return pc_scan::kDelete;
    default:
      return std::nullopt;
  }
}

// The letter of a Ctrl combination, as KeyOfCtrlWith takes it: the
// layout's, else the one at the key's place.
char CtrlLetter(const SDL_Keysym& key) {
  // SDL numbers the letters in a row, so the key c gives 'a' + 2.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return static_cast<char>('a' + (key.sym - SDLK_a));
  }
  // Reached when the layout's key is no Latin letter, as in a Cyrillic layout: the key at the
  // place of D then gives 'a' + 3, which is 'd'.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (key.scancode - SDL_SCANCODE_A));
  }
  return 0;
}
}  // namespace

std::optional<KeyEvent> KeyOfKeyPress(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_PAUSE) {
    return KeyEvent::breakKey();
  }
  switch (key.sym) {
    case SDLK_ESCAPE:
      return KeyEvent::character(kEsc);
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return KeyEvent::character(kEnter);
    case SDLK_BACKSPACE:
      return KeyEvent::character(kBackspace);
    case SDLK_TAB:
      return KeyEvent::character(kTab);
    default:
      break;
  }
  // The scan codes run on from kF1, so F3 gives kF1 + 2. F11 and F12 lie outside the range and
  // fall through.
  if (key.scancode >= SDL_SCANCODE_F1 && key.scancode <= SDL_SCANCODE_F10) {
    return KeyEvent::noCharacter(static_cast<std::uint8_t>(
        pc_scan::kF1 + (key.scancode - SDL_SCANCODE_F1)));
  }
  // Modifiers other than Num Lock are not looked at, so Ctrl with an arrow gives the same event as
  // the arrow alone.
  if (const auto scan =
          ScanOfCursorKey(key.scancode, (key.mod & KMOD_NUM) != 0)) {
    return KeyEvent::noCharacter(*scan);
  }
  // Ctrl with Alt is AltGr on some systems: its characters come as text.
  if ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0) {
    if (const auto ctrlKey = KeyOfCtrlWith(CtrlLetter(key))) return ctrlKey;
  }
  return std::nullopt;
}
