#include "platform/common/typed_text.h"

#include "console/cp866.h"
#include "console/utf8.h"

void AppendKeysOfText(std::string_view utf8, KeyboardBuffer& keys) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // Malformed bytes decode to U+FFFD, which has no code and is dropped.
    const int code = cp866::FromUnicode(utf8::Next(utf8, pos));
    if (code >= 32) {
      keys.push(KeyEvent::character(static_cast<std::uint8_t>(code)));
    }
  }
}
