// Names from outside the program as they go to the terminal.

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/user_message.h"

namespace {

TEST(Printable, ControlsAndWhatIsNoUtf8AreShownAsEscapes) {
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"results/группа 3", "results/группа 3"},
      {"a b~", "a b~"},
      {"\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"line\nnext\ttab\r", "line\\nnext\\ttab\\x0d"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      // C1 controls: CSI as a UTF-8 character and as a byte alone.
      {"\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J"},
      {"\x9B"
       "2J",
       "\\x9b2J"},
      // Cut and overlong sequences; the replacement character itself stays.
      {"\xD0", "\\xd0"},
      {"\xC0\x9B", "\\xc0\\x9b"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printable(c.name), c.shown) << c.shown;
  }
}

}  // namespace
