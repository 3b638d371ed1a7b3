#include "platform/common/typed_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

std::vector<int> CodesOf(std::string_view utf8) {
  KeyboardBuffer keys;
  AppendKeysOfText(utf8, keys);
  std::vector<int> codes;
  while (const auto key = keys.take()) {
    const KeyEvent& k = *key;
    EXPECT_EQ(k.kind, KeyEvent::Kind::Character);
    codes.push_back(k.code);
  }
  return codes;
}

TEST(AppendKeysOfText, Cp866CodesOfTypedCharacters) {
  EXPECT_EQ(CodesOf("5.2e1"), (std::vector<int>{'5', '.', '2', 'e', '1'}));
  // а Я ё Ё ° №: cp866 A0, 9F, F1, F0, F8, FC.
  EXPECT_EQ(CodesOf("аЯёЁ°№"),
            (std::vector<int>{0xA0, 0x9F, 0xF1, 0xF0, 0xF8, 0xFC}));
  // Without a cp866 code (euro sign, an emoji, a Latin-1 letter): dropped.
  EXPECT_EQ(CodesOf("a€b😀cé"), (std::vector<int>{'a', 'b', 'c'}));
  // Control codes and broken UTF-8 never come out of text.
  EXPECT_EQ(CodesOf("\x01\t\x7F"), std::vector<int>{});
  EXPECT_EQ(CodesOf("x\xD0y\x80z"), (std::vector<int>{'x', 'y', 'z'}));
}

}  // namespace
