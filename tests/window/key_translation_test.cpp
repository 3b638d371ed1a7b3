/*
 * Checks how SDL key presses become PC keys, by running a table through KeyOfKeyPress and
 * comparing the DescribeKey text. Keys whose character arrives as a separate text event must give
 * "none" here, or they would be entered twice.
 */
#include "platform/window/key_translation.h"

#include <gtest/gtest.h>

#include "support/key_description.h"

namespace {

// Fills only the fields the table varies and leaves the rest zero. Scancode is the key's place and
// sym the layout's meaning, so a row can let the two disagree.
SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = 0) {
  SDL_Keysym k{};
  k.scancode = scancode;
  k.sym = sym;
  k.mod = mod;
  return k;
}

TEST(KeyOfKeyPress, PcCodesOfTheSpecialKeys) {
  struct Case {
    SDL_Keysym key;
    std::string want;
  };
  // With Ctrl, a Latin sym decides: SDLK_a on the Q key is char 1. For a Cyrillic sym the scancode
  // decides: 0x0430 on the F key is char 6, F being the sixth letter. Shift does not alter the
  // code, and C gives a break in either layout. Keypad 8 has the same scancode and sym in both of
  // its rows, so only KMOD_NUM separates the cursor key from the digit.
  const Case cases[] = {
      {Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), "char 27"},
      {Key(SDL_SCANCODE_RETURN, SDLK_RETURN), "char 13"},
      {Key(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), "char 13"},
      {Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), "char 8"},
      {Key(SDL_SCANCODE_TAB, SDLK_TAB), "char 9"},
      {Key(SDL_SCANCODE_F1, SDLK_F1), "scan 59"},
      {Key(SDL_SCANCODE_F10, SDLK_F10), "scan 68"},
      {Key(SDL_SCANCODE_F11, SDLK_F11), "none"},
      {Key(SDL_SCANCODE_UP, SDLK_UP), "scan 72"},
      {Key(SDL_SCANCODE_DOWN, SDLK_DOWN), "scan 80"},
      {Key(SDL_SCANCODE_LEFT, SDLK_LEFT), "scan 75"},
      {Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT), "scan 77"},
      {Key(SDL_SCANCODE_HOME, SDLK_HOME), "scan 71"},
      {Key(SDL_SCANCODE_END, SDLK_END), "scan 79"},
      {Key(SDL_SCANCODE_PAGEUP, SDLK_PAGEUP), "scan 73"},
      {Key(SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN), "scan 81"},
      {Key(SDL_SCANCODE_INSERT, SDLK_INSERT), "scan 82"},
      {Key(SDL_SCANCODE_DELETE, SDLK_DELETE), "scan 83"},
      // The keypad: cursor keys without Num Lock, text with it.
      {Key(SDL_SCANCODE_KP_8, SDLK_KP_8), "scan 72"},
      {Key(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), "scan 83"},
      {Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), "none"},
      // Letters come as text unless Ctrl is held.
      {Key(SDL_SCANCODE_A, SDLK_a), "none"},
      {Key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), "char 1"},
      {Key(SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL), "char 26"},
      {Key(SDL_SCANCODE_S, SDLK_s, KMOD_LCTRL | KMOD_LSHIFT), "char 19"},
      // AZERTY: the layout's letter counts, not the key's place.
      {Key(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL), "char 1"},
      // A Cyrillic layout: the key's place on a US keyboard.
      {Key(SDL_SCANCODE_F, 0x0430, KMOD_LCTRL), "char 6"},
      // Ctrl with Alt is AltGr: its character comes as text.
      {Key(SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_LALT), "none"},
      {Key(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL), "break"},
      {Key(SDL_SCANCODE_S, 0x044B, KMOD_LCTRL), "char 19"},
      {Key(SDL_SCANCODE_C, 0x0441, KMOD_LCTRL), "break"},
      {Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE), "break"},
      {Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), "break"},
      {Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), "none"},
  };
  // The scancode name and modifier bits identify the failing row, since several rows share a key
  // and differ only in the modifier or the sym.
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeKey(KeyOfKeyPress(c.key)), c.want)
        << SDL_GetScancodeName(c.key.scancode) << " mod " << c.key.mod;
  }
}

}  // namespace
