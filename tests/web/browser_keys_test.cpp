/*
 * Checks the two questions asked of a browser key event: which PC key it stands for, and whether
 * it types a character. The first test runs a table through KeyOfBrowserKey and compares the
 * DescribeKey text, where "none" means the event yields no key. The second covers TypesCharacter,
 * which takes up the printable keys that the table expects to be "none".
 */
#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/key_description.h"

namespace {

constexpr BrowserModifiers kNone{};
constexpr BrowserModifiers kCtrl{true, false, false};
// AltGr is Ctrl and Alt together, so code that looks at Ctrl alone would take AltGr-E for a
// control code.
constexpr BrowserModifiers kAltGr{true, true, false};
constexpr BrowserModifiers kAlt{false, true, false};
constexpr BrowserModifiers kMeta{false, false, true};

TEST(KeyOfBrowserKey, PcCodesOfTheKeysThatHaveThem) {
  struct Case {
    const char* key;
    const char* code;
    BrowserModifiers mods;
    const char* want;
  };
  // F1 to F10 run from scan 59 to 68, that is 58 + n, and F0, F11 and Fx probe the edges of that
  // range. A Ctrl-letter gives its place in the alphabet, so Z is 26, except C, which is a break
  // instead of char 3. The second "с" row holds the Cyrillic letter, which gets there through its
  // code, KeyC.
  const Case cases[] = {
      {"Escape", "Escape", kNone, "char 27"},
      {"Enter", "NumpadEnter", kNone, "char 13"},
      {"Backspace", "Backspace", kNone, "char 8"},
      {"F1", "F1", kNone, "scan 59"},
      {"F10", "F10", kNone, "scan 68"},
      {"F11", "F11", kNone, "none"},
      {"F0", "", kNone, "none"},
      {"Fx", "", kNone, "none"},
      {"ArrowUp", "ArrowUp", kNone, "scan 72"},
      {"ArrowDown", "Numpad2", kNone, "scan 80"},  // keypad without Num Lock
      {"ArrowLeft", "ArrowLeft", kNone, "scan 75"},
      {"ArrowRight", "ArrowRight", kNone, "scan 77"},
      {"Home", "Home", kNone, "scan 71"},
      {"End", "End", kNone, "scan 79"},
      {"PageUp", "PageUp", kNone, "scan 73"},
      {"PageDown", "PageDown", kNone, "scan 81"},
      {"Insert", "Insert", kNone, "scan 82"},
      {"Delete", "NumpadDecimal", kNone, "scan 83"},
      // Ctrl-letters: the layout's Latin letter, else the key's US place.
      {"a", "KeyA", kCtrl, "char 1"},
      {"Z", "KeyZ", kCtrl, "char 26"},
      {"a", "KeyQ", kCtrl, "char 1"},  // AZERTY
      {"ф", "KeyA", kCtrl, "char 1"},  // Russian layout
      {"i", "KeyI", kCtrl, "char 9"},  // Tab's code; Tab is the page's
      {"c", "KeyC", kCtrl, "break"},
      {"с", "KeyC", kCtrl, "break"},
      {"Pause", "Pause", kNone, "break"},
      {"Cancel", "Pause", kCtrl, "break"},
      // Keys that type (see TypesCharacter) or that the PC never had.
      {"5", "Digit5", kNone, "none"},
      {"я", "KeyZ", kNone, "none"},
      {"e", "KeyE", kAltGr, "none"},
      {"1", "Digit1", kCtrl, "none"},
      {"Shift", "ShiftLeft", kNone, "none"},
      {"Tab", "Tab", kNone, "none"},  // moves the page's focus
      {"c", "KeyC", kMeta, "none"},
      {"Escape", "Escape", kMeta, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeKey(KeyOfBrowserKey(c.key, c.code, c.mods)), c.want)
        << c.key << " " << c.code << " ctrl " << c.mods.ctrl << " alt "
        << c.mods.alt;
  }
}

// What counts is one character, not one byte: "я" takes two bytes in UTF-8 and "€" three. Named
// keys such as "Dead" are told apart by being longer. Ctrl or Alt alone blocks typing, but the two
// together do not.
TEST(TypesCharacter, OneCharacterWithoutShortcutModifiers) {
  EXPECT_TRUE(TypesCharacter("5", kNone));
  EXPECT_TRUE(TypesCharacter("я", kNone));
  EXPECT_TRUE(TypesCharacter("°", kNone));
  EXPECT_TRUE(TypesCharacter("€", kAltGr));  // dropped later: no cp866 code
  EXPECT_FALSE(TypesCharacter("a", kCtrl));
  EXPECT_FALSE(TypesCharacter("a", kAlt));
  EXPECT_FALSE(TypesCharacter("a", kMeta));
  EXPECT_FALSE(TypesCharacter("", kNone));
  EXPECT_FALSE(TypesCharacter("Dead", kNone));
  EXPECT_FALSE(TypesCharacter("Unidentified", kNone));
  EXPECT_FALSE(TypesCharacter("ab", kNone));
}

}  // namespace
